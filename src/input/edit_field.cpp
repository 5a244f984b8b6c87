#include <string>

#include "input/input.h"

namespace Zifferon {

std::string FieldText;

void EditField(int, int, int, int, int) {}

void EnterNames() {}

}  // namespace Zifferon
