#include "kit/theme.h"

#include <QPalette>
#include <QPixmapCache>
#include <QWidget>
#include <algorithm>

#include "kit/access.h"
#include "kit/fonts.h"
#include "kit/palette.h"

void Theme::make_theme(QWidget* root) {
    Fonts::_load_fonts();
    Access::install();
    // Kit widgets keep their painting as pictures: a screenful takes a few megabytes, a long list
    // scrolled through more, and a picture pushed out is only drawn again.
    QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), 48 * 1024));
    root->setFont(Fonts::body_font(Fonts::FONT));
    QPalette pal = root->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, Palette::BG);
        pal.setColor(group, QPalette::WindowText, Palette::TEXT);
        pal.setColor(group, QPalette::Text, Palette::TEXT);
        pal.setColor(group, QPalette::ButtonText, Palette::TEXT);
        pal.setColor(group, QPalette::Base, Palette::PANEL);
        pal.setColor(group, QPalette::Button, Palette::PANEL2);
        pal.setColor(group, QPalette::Highlight, Palette::TEAL);
        pal.setColor(group, QPalette::HighlightedText, Palette::BG);
        pal.setColor(group, QPalette::Link, Palette::TEAL);
    }
    root->setPalette(pal);
}
