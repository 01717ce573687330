#include "screens/cards/cards_area.h"

namespace app {

ScreenArea cardsArea()
{
    return {"cards", {}, {}, {}};
}

} // namespace app
