/*
 * Builds the JSON text of a node tree and of the facts about the run around it. nodeValue() walks
 * the tree depth first, making one object of each node with its children nested inside. dumpNode()
 * serializes that for one subtree, while dumpRunningScene() puts it beside the sounds, log and
 * calls, reading the engine's shared state at the moment of the call. picojson keeps an object's
 * members sorted by name, so the order of the assignments does not show in the text.
 */
#include "hosts/mine/SceneDump.h"

#include <cmath>
#include <utility>
#include <picojson.h>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace minehost {
namespace {

using picojson::array;
using picojson::object;
using picojson::value;

// Positions rounded to 1/1000 of a unit: float noise must not make dumps of one run differ.
value num(double v) {
    // 1.23456 goes through 1235 to 1.235. -0.0004 rounds to a negative zero, which compares equal
    // to 0 and so becomes a plain one.
    double r = std::round(v * 1000.0) / 1000.0;
    if (r == 0) r = 0;  // no "-0"
    return value(r);
}

value strings(const std::vector<std::string>& list) {
    array a;
    for (const auto& s : list) a.emplace_back(s);
    return value(std::move(a));
}

// The image a node shows, when it is one that shows an image.
std::string imageOf(const ember::Node& node) {
    if (auto* sprite = dynamic_cast<const ember::Sprite*>(&node)) return sprite->imageName();
    if (auto* item = dynamic_cast<const ember::MenuItem*>(&node)) return item->imageName();
    return {};
}

value nodeValue(const ember::Node& node) {
    object o;
    o["kind"] = value(std::string(node.kindName()));
    // The key is left out when the name is empty, so readers of a dump must treat it as optional.
    if (auto cls = node.className(); !cls.empty()) o["class"] = value(cls);
    o["tag"] = value(static_cast<double>(node.getTag()));
    o["z"] = value(static_cast<double>(node.getZOrder()));
    o["x"] = num(node.getPositionX());
    o["y"] = num(node.getPositionY());
    // x and y are the node's own position; wx and wy carry its anchor point to world space, so
    // they also take in the transforms of its ancestors.
    ember::Vec2 anchor = node.getAnchorPointInPoints();
    ember::Vec2 world = node.convertToWorldSpace(anchor);
    o["wx"] = num(world.x);
    o["wy"] = num(world.y);
    o["w"] = num(node.getContentSize().width);
    o["h"] = num(node.getContentSize().height);
    o["sx"] = num(node.getScaleX());
    o["sy"] = num(node.getScaleY());
    o["opacity"] = value(static_cast<double>(node.getOpacity()));
    o["visible"] = value(node.isVisible());
    ember::Color3B c = node.getColor();
    o["color"] = value(array{value(double(c.r)), value(double(c.g)), value(double(c.b))});
    // Sprites and menu items have this key even when the name is empty; other nodes lack it. An
    // empty string and a missing key therefore mean different things.
    if (dynamic_cast<const ember::Sprite*>(&node) || dynamic_cast<const ember::MenuItem*>(&node))
        o["image"] = value(imageOf(node));
    if (auto* label = dynamic_cast<const ember::Label*>(&node)) {
        o["text"] = value(label->getString());
        o["font"] = value(label->getFontName());
    }
    if (auto* toggle = dynamic_cast<const ember::MenuItemToggle*>(&node))
        o["selected"] = value(static_cast<double>(toggle->getSelectedIndex()));
    o["actions"] = strings(node.runningActionNames());
    array children;
    // Moved, not copied: a copy at every level would copy each subtree once per ancestor.
    for (const auto& child : node.getChildren()) children.push_back(nodeValue(*child));
    o["children"] = value(std::move(children));
    return value(std::move(o));
}

}  // namespace

std::string dumpNode(const ember::Node& node) { return nodeValue(node).serialize(true); }

std::string dumpRunningScene(const DumpExtras& extras) {
    object root;
    auto scene = ember::Director::shared().getRunningScene();
    root["scene"] = scene ? nodeValue(*scene) : value(object{});
    root["sounds"] = strings(ember::AudioEngine::shared().played());
    root["volumes"] = value(object{{"music", value(static_cast<double>(ember::AudioEngine::shared().backgroundMusicVolume()))},
                                   {"effects", value(static_cast<double>(ember::AudioEngine::shared().effectsVolume()))}});
    root["log"] = strings(ember::capturedLog());
    root["log_dropped"] = value(static_cast<double>(ember::droppedLogLines()));
    root["host_calls"] = strings(extras.hostCalls);
    array messages;
    // An array of small objects keeps the order of the list and allows the same title twice, which
    // an object keyed by title could not.
    for (const auto& [title, text] : extras.messages)
        messages.push_back(value(object{{"title", value(title)}, {"text", value(text)}}));
    root["messages"] = value(std::move(messages));
    // Without window facts the key is missing altogether, not null.
    if (const auto& w = extras.window) {
        // picojson takes numbers as doubles, which hold a 32-bit int exactly.
        auto number = [](int n) { return value(static_cast<double>(n)); };
        root["window"] = value(object{{"title", value(w->title)}, {"x", number(w->x)}, {"y", number(w->y)},
                                      {"w", number(w->width)}, {"h", number(w->height)},
                                      {"fullscreen", value(w->fullscreen)}, {"music", value(w->music)}});
    }
    // The argument true asks for the indented form, spread over several lines.
    return value(std::move(root)).serialize(true);
}

}  // namespace minehost
