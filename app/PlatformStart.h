// The window system's start-up: Qt ends the process with a page of plugin
// text when the display named cannot be reached. While the application
// object is made, Qt's messages are held; a fatal one becomes one line and
// status 1, and the rest are handed on once the start-up has got through.
#pragma once

#include <string>

void HoldPlatformMessages();
void ReleasePlatformMessages();

// The line for a window system that could not be started: the session that
// was named, and the first reason Qt gave.
std::string PlatformFailureLine(const char* display, const char* waylandDisplay,
                                const std::string& reason);
