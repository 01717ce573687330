#include "screens/gear/gear_area.h"

namespace app {

ScreenArea gearArea()
{
    return {"gear", {}, {}, {}};
}

} // namespace app
