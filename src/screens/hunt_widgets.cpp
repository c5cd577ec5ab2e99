/*
 * Turns game state into the texts, colours and ready-made widgets of the hunting pages. The
 * functions keep no state of their own: they read the Game or DB passed in and hand back a value,
 * so a page has to call again when the state changes. Pools is the exception in shape: it holds
 * guarded pointers to a page's labels and bars, and fill() writes the current values into them.
 */
#include "screens/hunt_widgets.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/ui.h"
#include "model/game.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Formats through a fixed 320-byte buffer, so longer text is cut off. The arguments go straight to
// snprintf and must match the format: an int for %d, a double for %f, never a std::string.
QString qsf(const char* fmt, auto... args) {
    char buf[320];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return QString::fromUtf8(buf);
}

// Cuts toward zero instead of rounding, so 57.9 Health reads 57 and a pool never looks fuller than
// it is.
int whole(double v) {
    return static_cast<int>(std::trunc(v));
}

// A fight button with a caption of two lines (the action over its cost or its cooldown); every
// line is cut to the face on its own, and the button keeps the height of two lines whatever it
// says, so the rows never jump.
class ActionButton : public Button {
  public:
    explicit ActionButton(const QString& text) : Button(text) {}

    QSize sizeHint() const override {
        const BoxStyle& f = _faces[normal];
        const QFontMetrics fm(font());
        int w = 0;
        for (const QString& line : text().split(u'\n'))
            w = std::max(w, Fonts::text_width(font(), line));
        const int h =
            2 * fm.height() + f.margin_top + f.margin_bottom + f.border_top + f.border_bottom;
        // Only half of the longest line is asked for as width, so a row of these can share a
        // narrow space; paintEvent() then cuts each line to the width it really got.
        return {w / 2 + f.margin_left + f.margin_right, std::max(h, _min_height)};
    }
    QSize minimumSizeHint() const override { return {UI::px(60), sizeHint().height()}; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const State st = state();
        _cache.paint(p, this, st, text(), [this, st](QPainter& pp) {
            paint_face(pp);
            const QRect r = content_rect();
            QStringList lines = text().split(u'\n');
            for (QString& line : lines) line = Fonts::fit(font(), line, r.width());
            pp.setFont(font());
            pp.setPen(_text[st]);
            pp.drawText(r, Qt::AlignCenter, lines.join(u'\n'));
        });
        paint_focus(p);
    }
};

}  // namespace

// The tests run from low to high, so each one takes what the former left: -2 and below is dim, -1
// and 0 green, 1 and 2 accent, 3 and above red.
QColor HuntWidgets::gap_color(int d) {
    if (d <= -2) return UI::DIM;
    if (d <= 0) return UI::GREEN;
    if (d <= 2) return UI::ACCENT;
    return UI::RED;
}

QColor HuntWidgets::stun_color(const DB& db) {
    if (auto it = db.DAMAGE_TYPES.find("stun"); it != db.DAMAGE_TYPES.end())
        return QColor(qs(it->second.color));
    return UI::VIOLET;
}

QString HuntWidgets::armor_summary(const Game& game) {
    QStringList parts;
    // Rounded, not cut: 0.29 * 100 comes out just under 29 in floating point and would otherwise
    // read 28%. The bonuses further down appear only when above zero.
    parts << qsf("Blocks %d%%", int(std::lround(game.gear.armor_reduction() * 100)));
    parts << qsf("Mobility %d%%", int(std::lround(game.gear.armor_mobility() * 100)));
    if (const double b = game.gear.gear_bonus("hit"); b > 0) parts << qsf("Hit +%.1f%%", b * 100);
    if (const double b = game.gear.gear_bonus("dmg"); b > 0) parts << qsf("Dmg +%.1f%%", b * 100);
    if (const double b = game.gear.gear_bonus("hp"); b > 0) parts << qsf("Health +%d", whole(b));
    if (const double b = game.gear.gear_bonus("stride"); b > 0)
        parts << qsf("Stride +%d%%", int(std::lround(b * 100)));
    return parts.join(QStringLiteral("  "));
}

QString HuntWidgets::capitalised(const std::string& s) {
    QString q = qs(s);
    if (!q.isEmpty()) q[0] = q[0].toUpper();
    return q;
}

Button* HuntWidgets::action_button(const QString& text, const QColor& colour,
                                   std::function<void()> action) {
    auto* b = new ActionButton(text);
    b->setFont(UI::bold_font(UI::SMALL));
    b->set_min_height(UI::px(UI::BUTTON_BAR));
    // The button itself is the context object, so the connection and the stored action go away
    // with it. Whatever the action captures must live as long as the button.
    QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] { action(); });
    UI::accent(b, colour);
    return b;
}

QWidget* HuntWidgets::even_row(QWidget* parent, std::initializer_list<QWidget*> items) {
    QWidget* row = UI::hbox(parent, 8);
    for (QWidget* w : items) UI::add(row, UI::expand(w), 1);
    return row;
}

Label* HuntWidgets::right_aligned(Label* l) {
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

void HuntWidgets::Pools::fill(const Game& game, std::optional<double> held) const {
    const double max_hp = game.gear.max_hp(), max_ap = game.gear.max_action();
    const PlayerVitals& v = game.state().player;
    // A held value replaces the player's Health in both the text and the bar; Action is read live
    // in either case.
    const double hp = held ? *held : v.hp;
    if (hp_text) hp_text->setText(qsf("Health %d / %d", std::max(0, whole(hp)), whole(max_hp)));
    // A maximum of zero gives an empty bar instead of a division by zero, and Health below zero is
    // drawn as zero.
    if (hp_bar) hp_bar->set_value(max_hp > 0 ? std::max(0.0, hp) / max_hp : 0.0);
    if (ap_text) ap_text->setText(qsf("Action %d / %d", whole(v.action), whole(max_ap)));
    if (ap_bar) ap_bar->set_value(max_ap > 0 ? v.action / max_ap : 0.0);
}
