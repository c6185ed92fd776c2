#include "gui/MenuSystem.h"

void MenuSystem::draw() {
    if (!pagesUploaded) {
        for (int i = 0; i < fontCount(); ++i)
            font(i)->uploadPages(-1);
        pagesUploaded = true;
    }
}
