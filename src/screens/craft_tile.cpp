/*
 * Stores the parts of a tile and draws them from top to bottom in one widget. The part setters,
 * from set_badge to set_dimmed, keep their values and call _changed, which drops the remembered
 * height and the cached picture. Layouts then ask heightForWidth, which runs _layout without a
 * painter; paintEvent runs the same _layout with one, through _cache. Both passes must advance y
 * alike, so a new part has to add its height outside the painter checks.
 */
#include "screens/craft_tile.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <algorithm>

#include "kit/icon.h"
#include "kit/stat_bar.h"
#include "kit/ui.h"

namespace {

// Design units of the tile's parts.
constexpr int PAD = 14;
constexpr int GAP = 6;
constexpr int CHIP_H = 30;
constexpr int CHIP_GAP = 6;
constexpr int CHIP_ICON = 20;
constexpr int BAR_H = 10;
constexpr int STATUS_ICON = 20;

// The sum mirrors the steps with which _layout paints a chip, so change both together. With one
// pixel per design unit and a text 30 pixels wide, a chip takes 8 + 20 + 4 + 30 + 8 = 70 pixels
// with an icon and 46 without.
int chip_width(const QFont& f, const CraftTile::Chip& c) {
    const bool icon = !c.icon.isEmpty();
    return UI::px(8) + (icon ? UI::px(CHIP_ICON) + UI::px(4) : 0) + Fonts::text_width(f, c.text) +
           UI::px(8);
}

}  // namespace

// The size policy marks the height as depending on the width, since a wrapped body or a second row
// of chips makes a narrower tile taller. The set_edge call gives the tile its four faces before a
// caller picks a colour.
CraftTile::CraftTile(QWidget* parent) : Button({}, parent) {
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    _title_colour = UI::TEXT;
    set_edge(UI::LINE);
}

void CraftTile::set_edge(const QColor& colour, bool stripe) {
    _edge = colour;
    // Takes the style by value and hands back the altered copy, so the four faces get the same
    // stripe. _layout later reads the stripe's width back from the normal face.
    auto shape = [stripe](BoxStyle s) {
        if (stripe) s.borders(UI::px(5), 1, 1, 1);
        return s;
    };
    set_face(normal, shape(UI::_box(UI::with_alpha(UI::PANEL2, 0.92), colour, 12, PAD, 1)));
    set_face(hover, shape(UI::_box(UI::lightened(UI::PANEL2, 0.04), colour, 12, PAD, 1)));
    set_face(pressed, shape(UI::_box(UI::lightened(UI::PANEL2, 0.08), UI::lightened(colour, 0.2),
                                     12, PAD, 1)));
    set_face(disabled, shape(UI::_box(UI::with_alpha(UI::PANEL, 0.9), colour, 12, PAD, 1)));
}

// No width asked for by a layout equals -1, so the next heightForWidth measures afresh.
// updateGeometry makes the parent layout ask again; without it a longer body would be painted into
// the old height.
void CraftTile::_changed() {
    _hfw_w = -1;
    _cache.clear();
    updateGeometry();
    update();
}

// The size is in design units and is scaled in _layout. An empty icon name leaves the badge out,
// and the title then starts at the left edge.
void CraftTile::set_badge(const QString& icon, const QColor& colour, int size) {
    _badge_icon = icon;
    _badge_colour = colour;
    _badge = size;
    _changed();
}

void CraftTile::set_title(const QString& text, const QColor& colour, int size) {
    _title = text;
    _title_colour = colour;
    _title_size = size;
    _changed();
}

void CraftTile::set_flag(const QString& text, const QColor& colour) {
    _flag = text;
    _flag_colour = colour;
    _changed();
}

void CraftTile::set_caption(const QString& text, const QColor& colour) {
    _caption = text;
    _caption_colour = colour;
    _changed();
}

void CraftTile::set_body(const QString& text, const QColor& colour) {
    _body = text;
    _body_colour = colour;
    _changed();
}

// Chips are appended and shown in the order of the calls; setting up the same tile a second time
// would add to them, not replace them.
void CraftTile::add_chip(const Chip& chip) {
    _chips.push_back(chip);
    _changed();
}

void CraftTile::set_bar(double value, const QColor& colour) {
    _bar = value;
    _bar_colour = colour;
    _changed();
}

void CraftTile::set_footer(const QString& text, const QColor& colour) {
    _footer = text;
    _footer_colour = colour;
    _changed();
}

void CraftTile::set_status(const QString& icon, const QString& text, const QColor& colour) {
    _status_icon = icon;
    _status = text;
    _status_colour = colour;
    _changed();
}

void CraftTile::set_dimmed(bool on) {
    _dimmed = on;
    _changed();
}

// Follows the order on screen and leaves out the title, which spoken_name gives. Chips without
// text are skipped; the others are read with their icon's name, because the number alone would not
// say what is needed. A flag "3 ready" and a footer "4 / 9 schematics known" give "3 ready. 4 / 9
// schematics known".
QString CraftTile::spoken_description() const {
    QStringList parts;
    for (const QString& t : {_flag, _caption, _body})
        if (!t.isEmpty()) parts << t;
    QStringList chips;
    for (const Chip& c : _chips)
        if (!c.text.isEmpty()) chips << c.icon + QStringLiteral(" ") + c.text;
    if (!chips.isEmpty()) parts << chips.join(QStringLiteral(", "));
    for (const QString& t : {_footer, _status})
        if (!t.isEmpty()) parts << t;
    return parts.join(QStringLiteral(". "));
}

QSize CraftTile::sizeHint() const {
    const int w = UI::px(300);
    return {w, heightForWidth(w)};
}

QSize CraftTile::minimumSizeHint() const {
    return {UI::px(120), heightForWidth(UI::px(120))};
}

// Remembers one width only, the last one asked for. The size hints ask at widths of their own and
// so may displace the entry, which costs another measuring pass but does not change the result.
int CraftTile::heightForWidth(int w) const {
    if (w == _hfw_w) return _hfw_h;
    _hfw_w = w;
    _hfw_h = _layout(w, nullptr);
    return _hfw_h;
}

// With a null painter this only measures. y is the top of the next part, and each optional part
// adds its own gap before itself, so a part left out takes no space.
int CraftTile::_layout(int w, QPainter* p) const {
    const int pad = UI::px(PAD);
    // A stripe pushes the content right by its own width, while an ordinary border of one pixel is
    // ignored. The lower bound on the inner width keeps the text rectangles valid in a very narrow
    // tile.
    const int left = pad + (face(normal).border_left > 1 ? face(normal).border_left : 0);
    const int inner = std::max(1, w - left - pad);
    int y = pad;
    auto alpha = [this](const QColor& c) { return _dimmed ? UI::with_alpha(c, 0.45) : c; };

    // The badge and the title beside it, the corner flag at the right.
    const QFont tf = UI::bold_font(_title_size);
    const QFontMetrics tm(tf);
    const int badge = _badge_icon.isEmpty() ? 0 : UI::px(_badge);
    const QFont ff = UI::bold_font(UI::TINY - 2);
    const QFontMetrics fm(ff);
    const int flag_w = _flag.isEmpty() ? 0 : Fonts::text_width(ff, _flag) + UI::px(14);
    const int text_x = left + (badge ? badge + UI::px(10) : 0);
    // The title gets what the badge and the flag leave. At one pixel per unit, a 300 wide tile
    // with a 44 badge and a 60 wide flag starts the title at 14 + 44 + 10 = 68 and gives it 300 -
    // 14 - 68 - 66 = 152.
    const int title_w = std::max(1, w - pad - text_x - (flag_w ? flag_w + UI::px(6) : 0));
    const int head_h = std::max(badge, tm.height());
    if (p) {
        if (badge) {
            const QRectF br(left, y, badge, badge);
            Faces::paint_box(*p, br,
                             UI::_box(alpha(UI::darkened(_badge_colour, 0.7)),
                                      alpha(UI::darkened(_badge_colour, 0.2)), 8, 0, 1));
            Icon::paint(*p, _badge_icon,
                        br.adjusted(badge * 0.18, badge * 0.18, -badge * 0.18, -badge * 0.18),
                        alpha(_badge_colour));
        }
        p->setFont(tf);
        p->setPen(alpha(_title_colour));
        p->drawText(QRect(text_x, y, title_w, head_h), Qt::AlignLeft | Qt::AlignVCenter,
                    Fonts::fit(tf, _title, title_w));
        if (flag_w) {
            const QRectF fr(w - pad - flag_w, y + (head_h - fm.height() - UI::px(6)) / 2.0, flag_w,
                            fm.height() + UI::px(6));
            Faces::paint_box(*p, fr,
                             UI::_box(UI::darkened(_flag_colour, 0.6), _flag_colour, 5, 0, 1));
            p->setFont(ff);
            p->setPen(UI::lightened(_flag_colour, 0.3));
            p->drawText(fr, Qt::AlignCenter, _flag);
        }
    }
    y += head_h;

    if (!_caption.isEmpty()) {
        const QFont cf = UI::head_font(UI::TINY - 2);
        const QFontMetrics cm(cf);
        y += UI::px(GAP);
        if (p) {
            p->setFont(cf);
            p->setPen(alpha(_caption_colour));
            p->drawText(QRect(left, y, inner, cm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                        Fonts::fit(cf, _caption.toUpper(), inner));
        }
        y += cm.height();
    }

    if (!_body.isEmpty()) {
        const QFont bf = UI::body_font(UI::TINY);
        const QFontMetrics bm(bf);
        y += UI::px(GAP);
        // The huge height leaves room for any number of lines, so only the width limits the
        // wrapping. Painting uses the same font, width and wrap flag, or the text would not match
        // the height found here.
        const QRect br = bm.boundingRect(QRect(left, y, inner, 100000), Qt::TextWordWrap, _body);
        if (p) {
            p->setFont(bf);
            p->setPen(alpha(_body_colour));
            p->drawText(QRect(left, y, inner, br.height()), Qt::TextWordWrap | Qt::AlignLeft,
                        _body);
        }
        y += br.height();
    }

    if (!_chips.empty()) {
        const QFont cf = UI::bold_font(UI::TINY - 1);
        y += UI::px(GAP);
        int x = left;
        const int ch = UI::px(CHIP_H);
        for (const Chip& c : _chips) {
            const int cw = std::min(inner, chip_width(cf, c));
            // The first chip of a row never wraps, so one as wide as the tile does not leave a
            // blank row above it. With 272 pixels inside and chips of 70 with gaps of 6, the third
            // ends at 222 and the fourth would end at 298, so it starts a new row.
            if (x > left && x + cw > left + inner) {
                x = left;
                y += ch + UI::px(CHIP_GAP);
            }
            if (p) {
                const QRectF r(x, y, cw, ch);
                // An edged chip writes its text in the normal text colour and leaves the chip's
                // own colour to the icon; without an edge the text takes that colour too.
                const bool edged = c.edge.alpha() > 0;
                Faces::paint_box(*p, r,
                                 UI::_box(alpha(UI::with_alpha(UI::BG, 0.55)),
                                          edged ? alpha(c.edge) : UI::CLEAR, 5, 0, edged ? 1 : 0));
                int tx = x + UI::px(8);
                if (!c.icon.isEmpty()) {
                    const int is = UI::px(CHIP_ICON);
                    Icon::paint(*p, c.icon, QRectF(tx, y + (ch - is) / 2.0, is, is),
                                alpha(c.colour));
                    tx += is + UI::px(4);
                }
                p->setFont(cf);
                p->setPen(alpha(edged ? UI::TEXT : c.colour));
                p->drawText(QRect(tx, y, x + cw - tx, ch), Qt::AlignLeft | Qt::AlignVCenter,
                            c.text);
            }
            x += cw + UI::px(CHIP_GAP);
        }
        // Wrapping has already added the earlier rows; this adds the last one.
        y += ch;
    }

    if (_bar >= 0) {
        y += UI::px(GAP + 2);
        if (p) {
            p->save();
            // The bar is drawn from the origin, so the painter is moved to its place and restored
            // for the parts below.
            p->translate(left, y);
            StatBar::draw(*p, inner, UI::px(BAR_H), _bar, -1, alpha(_bar_colour));
            p->restore();
        }
        y += UI::px(BAR_H);
    }

    if (!_footer.isEmpty()) {
        const QFont f = UI::body_font(UI::TINY - 1);
        const QFontMetrics m(f);
        y += UI::px(GAP);
        if (p) {
            p->setFont(f);
            p->setPen(alpha(_footer_colour));
            p->drawText(QRect(left, y, inner, m.height()), Qt::AlignLeft | Qt::AlignVCenter,
                        Fonts::fit(f, _footer, inner));
        }
        y += m.height();
    }

    if (!_status.isEmpty()) {
        const QFont f = UI::bold_font(UI::TINY);
        const QFontMetrics m(f);
        y += UI::px(GAP);
        // The line is as tall as the larger of text and icon, and both are centred in it.
        const int line = std::max(m.height(), UI::px(STATUS_ICON));
        int tx = left;
        if (p) {
            if (!_status_icon.isEmpty()) {
                const int is = UI::px(STATUS_ICON);
                Icon::paint(*p, _status_icon, QRectF(tx, y + (line - is) / 2.0, is, is),
                            alpha(_status_colour));
            }
        }
        if (!_status_icon.isEmpty()) tx += UI::px(STATUS_ICON) + UI::px(6);
        if (p) {
            p->setFont(f);
            p->setPen(alpha(_status_colour));
            p->drawText(QRect(tx, y, left + inner - tx, line), Qt::AlignLeft | Qt::AlignVCenter,
                        Fonts::fit(f, _status, left + inner - tx));
        }
        y += line;
    }
    return y + pad;
}

void CraftTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const State st = state();
    // Face and parts are painted through the cache, so whatever changes their look must clear it,
    // as _changed does. The focus mark is painted afterwards, straight onto the widget, and stays
    // out of the cached picture.
    _cache.paint(p, this, st, _title, [this](QPainter& pp) {
        paint_face(pp);
        pp.setRenderHint(QPainter::Antialiasing, true);
        _layout(width(), &pp);
    });
    paint_focus(p);
}
