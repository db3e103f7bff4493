#pragma once
// The punch a truck gives when a new truck joins the chain.
namespace game {

struct AnimParams {
    float Duration = 0.5f;
    float Elasticity = 0.4f;
    int Vibratto = 1;
    float ToScale = 1.05f;
};

} // namespace game
