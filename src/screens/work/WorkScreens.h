#pragma once
#include "PartnerScreens.h"

// Hands the wage query (menu node 6) and the daily work program (node 7) to
// the menu's registry.
void RegisterWorkScreens(QueryScreenRegistrar registrar);
