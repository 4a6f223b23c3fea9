#pragma once

// Registers every business query screen with the menu and connects the data
// screens that one subsystem opens from another's combo buttons (a ticket from
// a paint movement, a product from a ticket, a paint from an element ...).
void RegisterBusinessScreens();
