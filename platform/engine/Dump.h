#pragma once
// The scene as JSON: every node with its name, path, transform, elements and
// components. Field names are a contract with the black-box tests; extend, never rename.
#include <nlohmann/json.hpp>

namespace vornix {

class Node;
class World;
struct Color;

nlohmann::json DumpNode(const World& world, const Node& node);
nlohmann::json DumpTree(const World& world);  // {"roots": [...]}
nlohmann::json DumpSounds(const World& world);
nlohmann::json ToJson(const Color& c);

}  // namespace vornix
