#pragma once
// Writes a registry store as text (the format of registry_text_format.h): roots in a fixed
// order, each key before its sub-keys, sub-keys and values sorted by name, so equal registries
// always give equal text.
#include <string>

namespace sim::registry {

class RegistryStore;

std::string writeRegistryText(const RegistryStore& store);

}  // namespace sim::registry
