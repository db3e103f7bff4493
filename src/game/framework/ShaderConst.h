#pragma once
// Shader property ids the game sets on materials and property blocks; each resolved once, on first use.

namespace game {

class ShaderConst {
public:
    static int UnderlayColor(); // "_UnderlayColor": underlay colour of text materials
    static int Color();         // "_Color"
    static int Alpha();         // "_Alpha"
};

} // namespace game
