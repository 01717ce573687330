#pragma once
// What the other screen areas use of the home hub: the records and entry points of
// ui/home_hub_entries.h, declared below the areas so that a lower area reaches home only through
// the entry-point table; home's module defines them (home_screen.cpp).

#include "ui/home_hub_entries.h"
