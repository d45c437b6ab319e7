#include "app/TestScenes.h"

#include <algorithm>

#include "app/Options.h"
#include "engine/render/RenderShowcase.h"
#include "engine/ui/UiShowcase.h"

namespace app {

const std::vector<std::string>& TestScenes::names() {
    static const std::vector<std::string> names{"render", "ui"};
    return names;
}

std::string TestScenes::playable() { return "render"; }

std::string TestScenes::build(const std::string& name, const Options&) {
    if (name == "render") {
        engine::RenderShowcase::build();
        return "";
    }
    if (name == "ui") {
        engine::ui::UiShowcase::build();
        return "";
    }
    return "there is no test scene '" + name + "'";
}

}  // namespace app
