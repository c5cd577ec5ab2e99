#include "kit/access.h"

#include <QAccessibleWidget>
#include <QLayout>
#include <QStringList>
#include <QWidget>
#include <cmath>

#include "kit/backdrop.h"
#include "kit/button.h"
#include "kit/icon.h"
#include "kit/label.h"
#include "kit/nav_button.h"
#include "kit/panel.h"
#include "kit/rich_text.h"
#include "kit/row_button.h"
#include "kit/rule.h"
#include "kit/stat_bar.h"

namespace {

// A role a screen gave a widget of its own (`Access::describe`).
constexpr const char* ROLE_KEY = "ferrovane_role";

std::function<void(QWidget*, const QString&)>& listener() {
    static std::function<void(QWidget*, const QString&)> fn;
    return fn;
}

QString percent(double v) {
    return QStringLiteral("%1 %").arg(static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 100)));
}

// The widgets a layout holds, in its order (which is the reading order of a row or stack), with
// those of the layouts nested in it.
void layout_widgets(QLayout* l, QList<QWidget*>& out) {
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* item = l->itemAt(i);
        if (QWidget* w = item->widget())
            out.append(w);
        else if (QLayout* inner = item->layout())
            layout_widgets(inner, out);
    }
}

QList<QWidget*> reading_order(QWidget* w) {
    QList<QWidget*> out;
    if (w->layout()) layout_widgets(w->layout(), out);
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (c && !c->isWindow() && !out.contains(c)) out.append(c);
    }
    return out;
}

bool decoration(QWidget* w) {
    return qobject_cast<Rule*>(w) || qobject_cast<Backdrop*>(w);
}

QString gauge_text(StatBar* b) {
    QString t = Access::name_of(b) + QStringLiteral(" ") + percent(b->value());
    if (!b->mark().isEmpty()) t += QStringLiteral(" ") + b->mark();
    return t;
}

// What the labels, gauges and drawn views under w show, in reading order. Buttons are controls
// of their own and say their own words when the reader reaches them.
void shown_text(QWidget* w, QStringList& out) {
    for (QWidget* c : reading_order(w)) {
        if (c->isHidden()) continue;
        if (auto* l = qobject_cast<Label*>(c)) {
            if (!l->text().isEmpty()) out << l->text();
        } else if (auto* r = qobject_cast<RichText*>(c)) {
            out << r->plain_text();
        } else if (auto* b = qobject_cast<StatBar*>(c)) {
            out << gauge_text(b);
        } else if (qobject_cast<QAbstractButton*>(c)) {
            continue;
        } else if (Access::role_of(c) == QAccessible::Graphic) {
            // A picture's name repeats what the words beside it say.
            continue;
        } else if (!c->accessibleName().isEmpty()) {
            out << c->accessibleName();
        } else {
            shown_text(c, out);
        }
    }
}

// The label that comes just before w in its row or stack, looking outward through the rows that
// hold it: a gauge's name ("Hopper 120 / 500", "HP").
QString label_before(QWidget* w) {
    for (QWidget* at = w; at && at->parentWidget(); at = at->parentWidget()) {
        const QList<QWidget*> order = reading_order(at->parentWidget());
        const qsizetype i = order.indexOf(at);
        for (qsizetype k = i - 1; k >= 0; --k) {
            if (auto* l = qobject_cast<Label*>(order[k]);
                l && !l->isHidden() && !l->text().isEmpty())
                return l->text();
            if (qobject_cast<StatBar*>(order[k])) return {};
        }
        if (qobject_cast<Panel*>(at->parentWidget())) return {};
    }
    return {};
}

class KitAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    KitAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {
        if (qobject_cast<QAbstractButton*>(w))
            addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return Access::name_of(widget());
            case QAccessible::Description:
                return Access::description_of(widget());
            case QAccessible::Value:
                if (auto* b = qobject_cast<StatBar*>(widget())) return percent(b->value());
                return {};
            default:
                return QAccessibleWidget::text(t);
        }
    }

    // Read live: a screen may give its view a role after Qt first asked for it.
    QAccessible::Role role() const override { return Access::role_of(widget()); }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        QWidget* w = widget();
        if (decoration(w)) s.invisible = true;
        if (auto* l = qobject_cast<Label*>(w); l && l->text().isEmpty()) s.invisible = true;
        if (auto* b = qobject_cast<Button*>(w)) {
            s.focusable = (b->focusPolicy() & Qt::TabFocus) != 0;
            if (b->chosen().has_value()) {
                s.checkable = true;
                s.checked = *b->chosen();
            }
            s.pressed = b->isDown();
        }
        if (auto* n = qobject_cast<NavButton*>(w)) {
            s.focusable = true;
            s.checkable = true;
            s.checked = n->active();
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface && qobject_cast<StatBar*>(widget()))
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (qobject_cast<QAbstractButton*>(widget()) && widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& action) override {
        auto* b = qobject_cast<QAbstractButton*>(widget());
        if (b && action == pressAction()) {
            if (b->isEnabled()) b->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    // The gauge's value, in percent.
    QVariant currentValue() const override {
        auto* b = qobject_cast<StatBar*>(widget());
        return b ? int(std::lround(std::clamp(b->value(), 0.0, 1.0) * 100)) : 0;
    }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }
};

QAccessibleInterface* kit_factory(const QString& cls, QObject* o) {
    static const QStringList kit = {QStringLiteral("Label"),     QStringLiteral("RichText"),
                                    QStringLiteral("StatBar"),   QStringLiteral("Panel"),
                                    QStringLiteral("Icon"),      QStringLiteral("Button"),
                                    QStringLiteral("Rule"),      QStringLiteral("Backdrop"),
                                    QStringLiteral("RowButton"), QStringLiteral("NavButton")};
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return nullptr;
    // The kit's classes by name, and the screens' own (the most derived class is asked first, so
    // a screen's subclass of a kit button lands here as a button, and a drawn view may be given
    // its role and name after Qt first asked for it). Qt's own widgets keep Qt's.
    if (!kit.contains(cls) && cls.startsWith(u'Q')) return nullptr;
    return new KitAccessible(w, Access::role_of(w));
}

}  // namespace

void Access::install() {
    static bool done = false;
    if (done) return;
    done = true;
    QAccessible::installFactory(kit_factory);
}

void Access::describe(QWidget* w, QAccessible::Role role, const QString& name) {
    if (!w) return;
    w->setProperty(ROLE_KEY, int(role));
    w->setAccessibleName(name);
}

void Access::announce(QWidget* w, const QString& text) {
    if (!w) return;
    // Screen readers speak an alert as it is raised; the column's name is the latest notice, for
    // readers that follow a live region instead.
    if (QWidget* column = w->parentWidget()) column->setAccessibleName(text);
    QAccessibleEvent alert(w, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    if (listener()) listener()(w, text);
}

void Access::listen(std::function<void(QWidget*, const QString&)> fn) {
    listener() = std::move(fn);
}

QAccessible::Role Access::role_of(QWidget* w) {
    if (!w) return QAccessible::NoRole;
    const QVariant given = w->property(ROLE_KEY);
    if (given.isValid()) return QAccessible::Role(given.toInt());
    if (qobject_cast<Label*>(w) || qobject_cast<RichText*>(w)) return QAccessible::StaticText;
    if (qobject_cast<StatBar*>(w)) return QAccessible::ProgressBar;
    if (qobject_cast<QAbstractButton*>(w)) return QAccessible::Button;
    if (qobject_cast<Panel*>(w)) return QAccessible::Grouping;
    if (qobject_cast<Icon*>(w) || qobject_cast<Backdrop*>(w)) return QAccessible::Graphic;
    if (qobject_cast<Rule*>(w)) return QAccessible::Separator;
    // Widgets are often made before they are put in place: only the window stays one.
    if (w->isWindow() && w->isVisible()) return QAccessible::Window;
    return QAccessible::Client;
}

QString Access::name_of(QWidget* w) {
    if (!w) return {};
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    if (w->isWindow()) return w->windowTitle();
    if (auto* l = qobject_cast<Label*>(w)) return l->text();
    if (auto* r = qobject_cast<RichText*>(w)) return r->plain_text();
    if (auto* rb = qobject_cast<RowButton*>(w)) return rb->title();
    if (auto* b = qobject_cast<Button*>(w)) {
        QString spoken = b->spoken_name();
        if (!spoken.isEmpty()) return spoken;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) return b->text();
    if (auto* bar = qobject_cast<StatBar*>(w)) {
        const QString before = label_before(bar);
        return before.isEmpty() ? QStringLiteral("Gauge") : before;
    }
    if (auto* i = qobject_cast<Icon*>(w)) return i->icon();
    // A card, a panel or a button with no caption of its own: by the first thing it shows.
    if (qobject_cast<Panel*>(w) || qobject_cast<QAbstractButton*>(w)) {
        QStringList shown;
        shown_text(w, shown);
        if (qobject_cast<QAbstractButton*>(w)) return shown.join(QStringLiteral(", "));
        return shown.isEmpty() ? QString() : shown.first();
    }
    return {};
}

QString Access::description_of(QWidget* w) {
    if (!w) return {};
    if (!w->accessibleDescription().isEmpty()) return w->accessibleDescription();
    if (auto* rb = qobject_cast<RowButton*>(w))
        return rb->subtitle().split(u'\n', Qt::SkipEmptyParts).join(QStringLiteral(", "));
    if (auto* b = qobject_cast<Button*>(w)) return b->spoken_description();
    if (auto* bar = qobject_cast<StatBar*>(w)) {
        QStringList d;
        if (!bar->mark().isEmpty()) d << bar->mark();
        if (bar->cap() >= 0) d << QStringLiteral("ceiling %1").arg(percent(bar->cap()));
        return d.join(QStringLiteral(", "));
    }
    if (qobject_cast<Panel*>(w) && w->accessibleName().isEmpty()) {
        QStringList shown;
        shown_text(w, shown);
        if (!shown.isEmpty()) shown.removeFirst();
        return shown.join(QStringLiteral(". "));
    }
    return {};
}
