#pragma once

// Raises the program's message boxes as real modal boxes.
void InstallMessageBoxPresenter();
