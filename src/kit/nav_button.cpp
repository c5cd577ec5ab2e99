/*
 * Draws a navigation button whose icon and caption are child widgets, while the button itself
 * paints only what lies behind them: focus ring, key hint, hover tint and active bar. Activating
 * it runs an animation that takes the glow from 0 to 1, and each step repaints; the glow sets both
 * the tint's strength and the bar's length.
 */
#include "kit/nav_button.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "kit/icon.h"
#include "kit/motion.h"
#include "kit/ui.h"

NavButton::NavButton(QWidget* parent) : QPushButton(parent) {
    // A click does not take the focus, so the ring is for those who move by keyboard.
    setFocusPolicy(Qt::TabFocus);
    setFlat(true);
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(UI::px(84));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(UI::px(2));
    l->addStretch(1);
    const int icon = UI::px(36);
    _icon = Icon::make({}, UI::DIM, icon);
    _icon->setFixedSize(icon, icon);
    l->addWidget(_icon, 0, Qt::AlignHCenter);
    _label = UI::lbl({}, UI::TINY, UI::DIM);
    _label->setAlignment(Qt::AlignCenter);
    // Presses and hovering over the caption go to the button beneath it.
    _label->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(_label, 0, Qt::AlignHCenter);
    l->addStretch(1);
    _anim = new QVariantAnimation(this);
    _anim->setDuration(250);
    _anim->setStartValue(0.0);
    _anim->setEndValue(1.0);
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _glow = v.toDouble();
        update();
    });
}

void NavButton::setup(const QString& id, const QString& caption) {
    _id = id;
    _icon->set_icon(id);
    _label->setText(caption);
    setAccessibleName(caption);
}

void NavButton::set_active(bool on) {
    _active = on;
    _icon->set_color(on ? UI::ACCENT : UI::DIM);
    _label->set_color(on ? UI::ACCENT : UI::darkened(UI::DIM, 0.05));
    // Stopped first, so that a running animation cannot write over the glow set below. A button
    // turned off keeps its last glow, which painting does not read while it is inactive.
    _anim->stop();
    if (on) {
        _glow = Motion::reduced() ? 1.0 : 0.0;
        if (!Motion::reduced()) _anim->start();
    }
    update();
}

void NavButton::set_key_hint(const QString& key) {
    _key = key;
    update();
}

void NavButton::set_rail(bool on) {
    _rail = on;
    update();
}

QSize NavButton::sizeHint() const {
    return {UI::px(96), UI::px(84)};
}
QSize NavButton::minimumSizeHint() const {
    return {UI::px(40), UI::px(84)};
}

void NavButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double w = width(), h = height();
    const double k = UI::scale();
    if (hasFocus()) {
        // The floor of two pixels counts at small scales: at 0.65 the ring would be 1.95 wide.
        p.setPen(QPen(UI::TEAL, std::max(2.0, 3 * k)));
        p.drawRect(QRectF(2 * k, 2 * k, w - 4 * k, h - 4 * k));
    }
    if (!_key.isEmpty() && _rail) {
        p.setFont(UI::bold_font(UI::TINY - 3));
        p.setPen(UI::darkened(UI::DIM, 0.2));
        p.drawText(QRectF(8 * k, 6 * k, w, h), Qt::AlignLeft | Qt::AlignTop, _key);
    }
    // The pointer over a tab that is not shown lights it faintly: a press there goes somewhere.
    if (!_active && underMouse() && isEnabled())
        p.fillRect(QRectF(4 * k, 2 * k, w - 8 * k, h - 4 * k), UI::with_alpha(UI::TEXT, 0.05));
    // What is drawn above also appears on inactive tabs; the glow and the bar do not.
    if (!_active) return;
    p.fillRect(QRectF(4 * k, 2 * k, w - 8 * k, h - 4 * k),
               UI::with_alpha(UI::ACCENT, 0.08 * _glow));
    if (_rail) {
        // The bar grows from the middle: at scale 1 and a height of 84 it is 27 pixels long at
        // half glow, from y = 28.5, and 54 at full glow, from y = 15.
        const double bh = std::max(0.0, (h - 30 * k) * _glow);
        const double y = (h - bh) / 2;
        p.fillRect(QRectF(0, y, 3 * k, bh), UI::ACCENT);
        p.fillRect(QRectF(3 * k, y, 6 * k, bh), UI::with_alpha(UI::ACCENT, 0.18));
        return;
    }
    const double bw = std::max(0.0, (w - 30 * k) * _glow);
    const double x = (w - bw) / 2;
    p.fillRect(QRectF(x, 0, bw, 3 * k), UI::ACCENT);
    p.fillRect(QRectF(x, 3 * k, bw, 6 * k), UI::with_alpha(UI::ACCENT, 0.18));
}
