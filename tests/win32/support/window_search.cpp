/*
 * Walks a screen's JSON tree and hands back pointers into it, so a result stays usable only while
 * the Json passed in lives unchanged. One recursive search, parent before children, serves both
 * the lookup by predicate and the lookup by id. The lookups that answer with a top-level window
 * list the outer windows first and then search inside each for the control.
 */
#include "tests/win32/support/window_search.h"

namespace talvik::wine {

namespace {

constexpr int kMessageBoxTextId = 0xFFFF;

const Json* depthFirst(const Json& window, const std::function<bool(const Json&)>& match) {
    if (match(window)) {
        return &window;
    }
    if (window.contains("controls")) {
        for (const Json& child : window["controls"]) {
            if (const Json* found = depthFirst(child, match)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace

const Json* findWindow(const Json& screen, const std::function<bool(const Json&)>& match) {
    if (!screen.is_object() || !screen.contains("windows")) {
        return nullptr;
    }
    for (const Json& top : screen["windows"]) {
        if (const Json* found = depthFirst(top, match)) {
            return found;
        }
    }
    return nullptr;
}

const Json* control(const Json& window, int id) {
    if (!window.contains("controls")) {
        return nullptr;
    }
    for (const Json& child : window["controls"]) {
        // The search starts at the children, so `window` itself does not match even when it has
        // this id. Each node visited must have an "id", since operator[] on a const Json requires
        // the key to exist.
        if (const Json* found = depthFirst(child, [&](const Json& w) { return w["id"] == id; })) {
            return found;
        }
    }
    return nullptr;
}

const Json* windowWithControl(const Json& screen, int id) {
    for (const Json* top : topLevelWindows(screen)) {
        if (control(*top, id) != nullptr) {
            return top;
        }
    }
    return nullptr;
}

const Json* messageBox(const Json& screen, const std::string& text) {
    for (const Json* top : topLevelWindows(screen)) {
        const Json* message = control(*top, kMessageBoxTextId);
        // "#32770" is the window class of Windows dialogs. The null test has to stand before the
        // text comparison, which dereferences the control.
        if ((*top)["class"] == "#32770" && message != nullptr && (*message)["text"] == text) {
            return top;
        }
    }
    return nullptr;
}

std::vector<const Json*> topLevelWindows(const Json& screen) {
    std::vector<const Json*> out;
    if (screen.is_object() && screen.contains("windows")) {
        for (const Json& top : screen["windows"]) {
            out.push_back(&top);
        }
    }
    return out;
}

}  // namespace talvik::wine
