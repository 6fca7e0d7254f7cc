#pragma once
// Finding windows in the inspector's screen JSON (window_tree.h of the inspector): top-level
// windows with the windows they contain nested under "controls".
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace talvik::wine {

using Json = nlohmann::json;

// The first window, top-level or contained, depth first, for which `match` holds; null if none.
const Json* findWindow(const Json& screen, const std::function<bool(const Json&)>& match);
// The top-level window that contains a control of that id; null if none.
const Json* windowWithControl(const Json& screen, int id);
// The control of that id inside `window` (at any depth); null if none.
const Json* control(const Json& window, int id);
// A desktop message box: a dialog whose message is the static of id 0xFFFF with this text.
const Json* messageBox(const Json& screen, const std::string& text);
// The top-level windows, visible or not.
std::vector<const Json*> topLevelWindows(const Json& screen);

}  // namespace talvik::wine
