#pragma once

// The program's start-up: global objects, main window, login, and the
// preparation of the user's work. False when the program is to end at once;
// true when it runs on the main window's events.
bool Startup();

class QApplication;

// Hungarian for what the toolkit itself shows: month and day names, Qt's own texts.
void UseHungarian(QApplication &app);

// The whole program: application object, services, start-up, event loop.
int RunProgram(int argc, char **argv);
