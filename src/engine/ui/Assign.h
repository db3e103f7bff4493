#pragma once
// Internal to the UI module: the widgets' setters store a value and report whether it changed, so
// only a real change dirties a canvas.
namespace engine::ui {

template <class T> bool Assign(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

} // namespace engine::ui
