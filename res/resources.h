#pragma once

// Makes the icons and toolbar images of the static resource library available under ":/".
void InitSkirmaResources();
