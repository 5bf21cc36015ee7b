#pragma once

// Raises the program's message boxes as real modal boxes.
void InstallMessageBoxPresenter();

// Asks for a server's password in a modal box whose field hides what is typed.
void InstallPasswordPresenter();
