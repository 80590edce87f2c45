/*
 * Builds the JSON by walking the live scene. DumpTree starts at the roots, DumpNode adds a key for
 * each element the node carries and then calls itself for the children, and components contribute
 * their own state through Describe. DumpSounds is separate: it lists the plays a recording backend
 * has logged. An absent element leaves its key out, while a missing picture, font or clip inside a
 * present one is written as null.
 */
#include "platform/engine/Dump.h"

#include "platform/engine/World.h"

namespace vornix {
namespace {

const char* Name(ImageType t) {
  switch (t) {
    case ImageType::Simple:
      return "simple";
    case ImageType::Sliced:
      return "sliced";
    case ImageType::Tiled:
      return "tiled";
  }
  // Reached only by a value outside the enumerators; without it the function would end with no
  // return value.
  return "simple";
}

const char* Name(TextAnchor a) {
  // Indexed by the enum's value, so the order must match TextAnchor: MiddleCenter is 4 and picks
  // the fifth name. A new anchor needs its name here, or the index runs past the array.
  static const char* names[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
  return names[int(a)];
}

nlohmann::json Sprite(const std::shared_ptr<const Picture>& p) {
  // Both branches are json because the conditional needs one common type.
  return p ? nlohmann::json(p->path) : nlohmann::json(nullptr);
}

nlohmann::json Vec(Vec2 v) {
  return {v.x, v.y};
}
nlohmann::json Vec(Vec3 v) {
  return {v.x, v.y, v.z};
}

}  // namespace

nlohmann::json ToJson(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

// Inactive nodes and those marked for destruction are dumped too; nothing here filters them.
nlohmann::json DumpNode(const World& world, const Node& node) {
  nlohmann::json j{{"name", node.name},           {"path", node.Path()},
                   {"active", node.activeSelf()}, {"position", Vec(node.position)},
                   {"scale", Vec(node.scale)},    {"size", Vec(node.size)}};
  // A button smaller than a finger takes touches in a larger invisible area.
  if (const Vec2 touch = Input::TouchSize(world, node); touch.x != node.size.x || touch.y != node.size.y)
    j["touch"] = Vec(touch);
  if (auto* image = node.GetImage())
    j["image"] = {{"sprite", Sprite(image->sprite)},
                  {"color", ToJson(image->color)},
                  {"type", Name(image->type)},
                  {"enabled", image->enabled},
                  {"raycastTarget", image->raycastTarget}};
  if (auto* text = node.GetText())
    j["text"] = {{"text", text->text},
                 {"font", text->font ? nlohmann::json(text->font->path) : nlohmann::json(nullptr)},
                 {"fontSize", text->fontSize},
                 {"bestFit", text->bestFit},
                 {"bestFitMaxSize", text->bestFitMaxSize},
                 {"color", ToJson(text->color)},
                 {"alignment", Name(text->alignment)},
                 {"lineSpacing", text->lineSpacing},
                 {"enabled", text->enabled},
                 {"raycastTarget", text->raycastTarget}};
  // A callback has no JSON form, so the dump only tells whether one is set.
  if (auto* button = node.GetButton())
    j["button"] = {{"interactable", button->interactable},
                   {"transition", button->transition == Transition::ColorTint ? "colorTint" : "spriteSwap"},
                   {"pressedSprite", Sprite(button->pressedSprite)},
                   {"disabledSprite", Sprite(button->disabledSprite)},
                   {"hasHandler", bool(button->onClick)}};
  if (auto* outline = node.GetOutline())
    j["outline"] = {{"color", ToJson(outline->effectColor)},
                    {"distance", Vec(outline->effectDistance)},
                    {"enabled", outline->enabled}};
  if (auto* mask = node.GetMask()) j["mask"] = {{"enabled", mask->enabled}};
  if (!node.AudioSources().empty()) {
    auto sources = nlohmann::json::array();
    for (auto& s : node.AudioSources())
      sources.push_back({{"clip", s->clip ? nlohmann::json(s->clip->path) : nlohmann::json(nullptr)},
                         {"volume", s->Volume()},
                         {"loop", s->loop},
                         {"playing", s->IsPlaying()}});
    j["audioSources"] = std::move(sources);
  }
  if (!node.Components().empty()) {
    auto components = nlohmann::json::array();
    for (auto& c : node.Components()) {
      nlohmann::json entry{{"type", c->TypeName()}};
      // Describe returns null by default; such a component is listed by its type alone.
      if (auto state = c->Describe(); !state.is_null()) entry["state"] = std::move(state);
      components.push_back(std::move(entry));
    }
    j["components"] = std::move(components);
  }
  auto children = nlohmann::json::array();
  // Children keep their order in the node, where later ones are drawn over earlier ones. A leaf
  // gets an empty array, so this key is present on every node, unlike "components".
  for (auto& child : node.Children()) children.push_back(DumpNode(world, *child));
  j["children"] = std::move(children);
  return j;
}

nlohmann::json DumpTree(const World& world) {
  auto roots = nlohmann::json::array();
  for (auto& root : world.Roots()) roots.push_back(DumpNode(world, *root));
  return {{"roots", std::move(roots)}};
}

nlohmann::json DumpSounds(const World& world) {
  auto out = nlohmann::json::array();
  // The const_cast is needed to call audio() on a const world; the recorder itself is only read.
  // With another kind of backend the dynamic_cast yields null and the result is an empty array, so
  // callers get an array either way.
  auto* recording = dynamic_cast<const RecordingAudio*>(&const_cast<World&>(world).audio());
  if (!recording) return out;
  // Stop requests are kept apart in Stopped() and do not show up here.
  for (auto& s : recording->Played())
    out.push_back({{"clip", s.clip},
                   {"source", s.source},
                   {"volume", s.volume},
                   {"volumeScale", s.volumeScale},
                   {"delay", s.delay},
                   {"loop", s.loop},
                   {"oneShot", s.oneShot},
                   {"frame", s.frame},
                   {"time", s.time}});
  return out;
}

}  // namespace vornix
