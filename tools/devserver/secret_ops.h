#pragma once
// The secret market's game requests answered in code over the role's own secret-market progress,
// seeded from game/secret_market_progress.json: the stock of the four market types with its
// restock time (a stock whose time has passed is restocked, every goods unsold again, when asked),
// the refresh ladder steps, the purse the refreshes and purchases spend (gold, money, soul, honour)
// and the refresh tickets (item 22). `Market.getSecretInfo` gives the whole market,
// `Market.refreshSecret` pays gold at the ladder's next step or one ticket and moves the type up its
// ladder, `Market.buySecret` sells an unsold goods once for its price.

#include "devserver/handlers.h"

namespace devserver {

void registerSecretMarketOperations(HandlerRegistry& handlers);

} // namespace devserver
