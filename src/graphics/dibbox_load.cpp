// The named units loaded from picture records; kept apart so that the core links on its own.
#include "graphics/dibbox.h"

TDIBUnit* TDIBBox::LoadUnit(int handle, const std::string& name) {
  auto unit = std::make_unique<TDIBUnit>();
  unit->LoadFromHandle(handle);
  unit->Name = name;
  NamedUnit.push_back(std::move(unit));
  return NamedUnit.back().get();
}

TDIBUnit* TDIBBox::LoadUnitSized(int handle, uint32_t size, const std::string& name) {
  auto unit = std::make_unique<TDIBUnit>();
  unit->LoadFromHandleSized(handle, size);
  unit->Name = name;
  NamedUnit.push_back(std::move(unit));
  return NamedUnit.back().get();
}
