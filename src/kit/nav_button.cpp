#include "kit/nav_button.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "kit/icon.h"
#include "kit/ui.h"

NavButton::NavButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setFlat(true);
    setMinimumHeight(84);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addStretch(1);
    _icon = Icon::make({}, UI::DIM, 36);
    _icon->setFixedSize(36, 36);
    l->addWidget(_icon, 0, Qt::AlignHCenter);
    _label = UI::lbl({}, UI::TINY, UI::DIM);
    _label->setAlignment(Qt::AlignCenter);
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
    _anim->stop();
    if (on) {
        _glow = 0;
        _anim->start();
    }
    update();
}

QSize NavButton::sizeHint() const {
    return {96, 84};
}
QSize NavButton::minimumSizeHint() const {
    return {40, 84};
}

void NavButton::paintEvent(QPaintEvent*) {
    if (!_active) return;
    QPainter p(this);
    const double w = width(), h = height();
    p.fillRect(QRectF(4, 2, w - 8, h - 4), UI::with_alpha(UI::ACCENT, 0.08 * _glow));
    const double bw = std::max(0.0, (w - 30) * _glow);
    const double x = (w - bw) / 2;
    p.fillRect(QRectF(x, 0, bw, 3), UI::ACCENT);
    p.fillRect(QRectF(x, 3, bw, 6), UI::with_alpha(UI::ACCENT, 0.18));
}
