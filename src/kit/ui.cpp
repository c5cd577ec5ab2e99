/*
 * Turns the game's small markup into Qt rich text and builds the kit's widgets with their fonts,
 * faces and spacing set. Factories that take a parent place their widget in its layout; the others
 * return a loose widget for the caller to place. hbox and vbox are the base of the larger pieces:
 * segments, header and button_rows fill such rows and rely on their layout being a box layout.
 */
#include "kit/ui.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <algorithm>
#include <vector>

// ---------------------------------------------------------------- rich text

QString UI::rich_text(const QString& src) {
    // Open spans are kept on a stack so that a closing tag also closes (and reopens) whatever was
    // opened inside it; an unmatched closing tag is shown as written.
    struct Open {
        // True for a [b] span, false for a [color] one; html is the opening tag, kept so that the
        // span can be opened again.
        bool bold;
        QString html;
    };
    std::vector<Open> open;
    QString out;
    out.reserve(src.size() + 64);
    auto open_html = [](const Open& o) { return o.html; };
    // Closes the innermost open span of the given kind. In "[b][color=#ff0000]x[/b]y" the closing
    // tag writes two </span> and opens the colour again, so y is red but no longer bold. With no
    // such span open it writes nothing and returns false.
    auto close_to = [&](bool bold) -> bool {
        auto it = std::find_if(open.rbegin(), open.rend(),
                               [bold](const Open& o) { return o.bold == bold; });
        if (it == open.rend()) return false;
        // Turns the reverse position into an index: with 3 spans open and the match second from
        // the end, 3 - 1 - 1 = 1.
        const size_t idx = open.size() - 1 - size_t(it - open.rbegin());
        for (size_t i = open.size(); i > idx; --i) out += QStringLiteral("</span>");
        // Copied before the resize below drops them from the stack; the matched span itself is
        // left out.
        std::vector<Open> reopen(open.begin() + long(idx) + 1, open.end());
        open.resize(idx);
        for (const Open& o : reopen) {
            out += open_html(o);
            open.push_back(o);
        }
        return true;
    };
    // The family name is escaped because it stands inside an attribute.
    const QString bold_span = QStringLiteral("<span style=\"font-family:'%1'; font-weight:400;\">")
                                  .arg(bold_family().toHtmlEscaped());
    int i = 0;
    const int n = int(src.size());
    while (i < n) {
        const QChar ch = src[i];
        if (ch == u'[') {
            if (src.mid(i, 3) == QStringLiteral("[b]")) {
                open.push_back({true, bold_span});
                out += bold_span;
                i += 3;
                continue;
            }
            // When close_to finds nothing the tag is not consumed, and its characters go out one
            // by one as plain text.
            if (src.mid(i, 4) == QStringLiteral("[/b]") && close_to(true)) {
                i += 4;
                continue;
            }
            // The whole tag is 15 characters: 8 up to the #, 6 digits and the bracket at offset
            // 14. The length is tested before that bracket is read.
            if (src.mid(i, 8) == QStringLiteral("[color=#") && i + 15 <= n && src[i + 14] == u']') {
                const QString digits = src.mid(i + 8, 6);
                bool ok = !digits.isEmpty();
                for (QChar d : digits)
                    ok = ok && (d.isDigit() || QStringLiteral("abcdefABCDEF").contains(d));
                // A tag that fails the digit test is not consumed either and shows as written.
                if (ok) {
                    const QString html =
                        QStringLiteral("<span style=\"color:#%1;\">").arg(digits.toLower());
                    open.push_back({false, html});
                    out += html;
                    i += 15;
                    continue;
                }
            }
            if (src.mid(i, 8) == QStringLiteral("[/color]") && close_to(false)) {
                i += 8;
                continue;
            }
        }
        // Characters that mean something in HTML are escaped, so a "<" in the source shows as
        // itself and cannot start a tag.
        switch (ch.unicode()) {
            case '<':
                out += QStringLiteral("&lt;");
                break;
            case '>':
                out += QStringLiteral("&gt;");
                break;
            case '&':
                out += QStringLiteral("&amp;");
                break;
            case '"':
                out += QStringLiteral("&quot;");
                break;
            case '\'':
                out += QStringLiteral("&#39;");
                break;
            case '\n':
                out += QStringLiteral("<br>");
                break;
            case ' ':
                // Rich text folds a run of spaces into one, and the game's texts set figures
                // apart with two or three ("Units: 36   Sells for ..."): every space after
                // another, and one that starts a line, is kept as a non-breaking one. The first
                // of a run stays an ordinary space, so a line can still break there.
                if (i == 0 || src[i - 1] == u' ' || src[i - 1] == u'\n')
                    out += QStringLiteral("&nbsp;");
                else
                    out += ch;
                break;
            default:
                out += ch;
        }
        ++i;
    }
    // Spans the source left open are closed here, so the result is balanced.
    for (size_t k = 0; k < open.size(); ++k) out += QStringLiteral("</span>");
    return out;
}

RichText* UI::rich_label(const QString& markup) {
    return new RichText(rich_text(markup), SMALL);
}

// ---------------------------------------------------------------- factories

void UI::_append(QWidget* parent, QWidget* w, int stretch) {
    // With either one missing nothing is placed, and the widget stays with the caller.
    if (!parent || !w) return;
    // Only a box layout takes the stretch; another layout gets the widget without it, and a parent
    // with no layout just becomes its parent.
    if (auto* box = qobject_cast<QBoxLayout*>(parent->layout())) {
        box->addWidget(w, stretch);
    } else if (parent->layout()) {
        parent->layout()->addWidget(w);
    } else {
        w->setParent(parent);
    }
    // A widget added to a parent that is already on screen stays hidden until it is shown.
    w->show();
}

void UI::clear(QWidget* stack) {
    if (!stack) return;
    // takeAt gives up ownership of the item, so it is deleted here; that does not delete the
    // widget it held.
    if (QLayout* l = stack->layout()) {
        while (QLayoutItem* item = l->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                // deleteLater keeps the widget alive until the event loop runs again, so a
                // button's click may clear the very stack it sits in. Hiding it at once keeps the
                // old content from showing beside the new.
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
    }
    // Catches children the layout did not hold directly, such as those of a nested layout. The
    // widgets handled above are still children and come by again, but a second deleteLater adds
    // nothing.
    for (QWidget* w : stack->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        w->hide();
        w->deleteLater();
    }
}

Label* UI::lbl(const QString& text, int size, const QColor& colour, bool wrap) {
    auto* l = new Label(text);
    l->setFont(label_font(size));
    l->set_color(colour);
    if (wrap) l->set_wrap(true);
    return l;
}

Label* UI::kicker(const QString& text, const QColor& colour) {
    auto* l = new Label(text.toUpper());
    l->setFont(head_font(TINY - 1));
    l->set_color(colour);
    return l;
}

Button* UI::btn(const QString& text, std::function<void()> action, int size, int min_height) {
    auto* b = new Button(text);
    b->setFont(bold_font(size));
    b->set_min_height(px(min_height));
    // An empty action is not connected, since calling an empty std::function throws. With the
    // button as context the connection ends when the button does.
    if (action)
        QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] { action(); });
    return b;
}

RowButton* UI::row_btn(const QString& text, std::function<void()> action, int size,
                       const QColor& stripe) {
    auto* b = new RowButton;
    b->setup(text, size);
    set_stripe(b, stripe);
    if (action)
        QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] { action(); });
    return b;
}

void UI::set_stripe(Button* b, const QColor& stripe, const QColor& face) {
    auto shape = [](BoxStyle s) {
        s.borders(px(5), 1, 1, 1);
        return s;
    };
    // Only the resting face gets its alpha set, to 0.92; hover and pressed keep the alpha of the
    // given colour and are lighter by 0.04 and 0.08.
    const BoxStyle normal = shape(_box(with_alpha(face, 0.92), stripe, 9, 16, 1));
    const BoxStyle hover = shape(_box(lightened(face, 0.04), stripe, 9, 16, 1));
    const BoxStyle pressed = shape(_box(lightened(face, 0.08), lightened(stripe, 0.2), 9, 16, 1));
    b->set_face(Button::normal, normal);
    b->set_face(Button::hover, hover);
    b->set_face(Button::pressed, pressed);
}

Button* UI::accent(Button* b, const QColor& colour) {
    BoxStyle normal =
        _box(with_alpha(darkened(colour, 0.62), 0.95), darkened(colour, 0.1), 9, 14, 1);
    normal.border_bottom = px(4);
    BoxStyle pressed = _box(darkened(colour, 0.45), lightened(colour, 0.25), 9, 14, 1);
    pressed.margin_top = px(11);
    b->set_face(Button::normal, normal);
    // Hover repeats the resting face, so an accented button changes its look only when pressed.
    b->set_face(Button::hover, normal);
    b->set_face(Button::pressed, pressed);
    b->set_text_color(Button::normal, lightened(colour, 0.4));
    b->set_text_color(Button::hover, lightened(colour, 0.4));
    b->set_text_color(Button::pressed, Qt::white);
    return b;
}

Button* UI::selected(Button* b, bool on) {
    b->set_chosen(on);
    // The accent is laid on for a chosen button and not taken back here for one that is not, so
    // this suits freshly made buttons, as in segments.
    if (on) accent(b, TEAL);
    return b;
}

static QWidget* make_stack(QWidget* parent, int spacing, bool vertical) {
    auto* w = new QWidget;
    // The two layout classes are siblings, so both branches are cast to their common base to give
    // the conditional one type.
    QBoxLayout* l = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(w))
                             : static_cast<QBoxLayout*>(new QHBoxLayout(w));
    // Without margins of their own, nested stacks stay flush with the edges of their parent.
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(UI::px(spacing));
    if (parent) UI::add(parent, w);
    return w;
}

QWidget* UI::hbox(QWidget* parent, int spacing) {
    return make_stack(parent, spacing, false);
}
QWidget* UI::vbox(QWidget* parent, int spacing) {
    return make_stack(parent, spacing, true);
}

Panel* UI::card(QWidget* parent, const QColor& tint) {
    auto* p = new Panel;
    p->layout()->setSpacing(px(8));
    // A fully transparent tint means none and leaves the face the Panel constructor gave.
    // Otherwise set_box also refits the margins to the wider left border.
    if (tint.alpha() > 0) {
        BoxStyle b = _box(with_alpha(PANEL, 0.9), lightened(tint, 0.15), 12, 16, 1);
        b.border_left = px(5);
        p->set_box(b);
    }
    if (parent) add(parent, p);
    return p;
}

// Returns the inner widget for the caller to fill, not the scroll area; scroll_area_of leads back
// from one to the other.
QWidget* UI::scroll(QWidget* parent) {
    auto* area = new QScrollArea;
    area->setObjectName(QStringLiteral("kit_scroll"));
    area->setFrameShape(QFrame::NoFrame);
    // The inner widget follows the viewport's width, so wrapping text is laid out anew when the
    // area is resized.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    area->verticalScrollBar()->setStyleSheet(
        QStringLiteral(
            "QScrollBar:vertical { background: transparent; width: %1px; margin: 0; }"
            "QScrollBar::handle:vertical { background: rgba(36,54,76,204); border-radius: %2px;"
            " margin: 0 %2px; min-height: %3px; }"
            "QScrollBar::handle:vertical:pressed { background: #f0a63a; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: "
            "transparent; }")
            .arg(px(12))
            .arg(px(3))
            .arg(px(30)));
    auto* inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto* l = new QVBoxLayout(inner);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(px(10));
    // A list shorter than the area keeps its rows together at the top.
    l->setAlignment(Qt::AlignTop);
    area->setWidget(inner);
    // setWidget turns the background fill on; the list lies on the panel behind it.
    inner->setAutoFillBackground(false);

    // A drag that starts on a button scrolls the list; a finger must travel 18 pixels first.
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(area->viewport());
    QScrollerProperties props = scroller->scrollerProperties();
    // A screen that reports no density counts as 96 dpi, which keeps the division below valid.
    const double dpi = std::max(1.0, area->logicalDpiY() > 0 ? double(area->logicalDpiY()) : 96.0);
    // Qt takes this distance in metres: 18 pixels at 96 dpi are 0.1875 inch, about 0.0048 m.
    props.setScrollMetric(QScrollerProperties::DragStartDistance, 18.0 / dpi * 0.0254);
    // With no delay a press is not held back to see whether a drag follows, so a button reacts at
    // once.
    props.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.0);
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                          QScrollerProperties::OvershootAlwaysOff);
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QScrollerProperties::OvershootAlwaysOff);
    // The properties were read as a copy, so the changes count only once they are set back.
    scroller->setScrollerProperties(props);

    if (parent) add(parent, static_cast<QWidget*>(area), 1);
    return inner;
}

QScrollArea* UI::scroll_area_of(QWidget* inner) {
    if (!inner) return nullptr;
    // setWidget puts the inner widget under the viewport, and the viewport's parent is the area. A
    // widget that sits elsewhere gives null.
    QWidget* vp = inner->parentWidget();
    return vp ? qobject_cast<QScrollArea*>(vp->parentWidget()) : nullptr;
}

QWidget* UI::spacer(QWidget* parent, int height) {
    auto* w = new QWidget;
    w->setFixedHeight(px(height));
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parent) add(parent, w);
    return w;
}

QWidget* UI::segments(QWidget* parent, const std::vector<Segment>& list, const std::string& current,
                      const std::function<void(const std::string&)>& pick) {
    QWidget* row = hbox(parent, 8);
    for (const Segment& seg : list) {
        // The click comes long after this loop, so the lambda holds its own copies of the key and
        // of pick.
        const std::string key = seg.key;
        Button* b = btn(
            seg.caption, [pick, key] { pick(key); }, SMALL, 56);
        b->setObjectName(QStringLiteral("section_") + QString::fromStdString(key));
        selected(b, current == key);
        add(row, expand(b), 1);
    }
    return row;
}

QWidget* UI::expand(QWidget* w) {
    QSizePolicy sp = w->sizePolicy();
    sp.setHorizontalPolicy(QSizePolicy::Expanding);
    sp.setHorizontalStretch(1);
    w->setSizePolicy(sp);
    // A box layout puts its own stretch factor before the policy's, so a widget already placed
    // needs it set too. One not yet placed gets by with the policy and the stretch given when it
    // is added.
    if (QWidget* p = w->parentWidget()) {
        if (auto* box = qobject_cast<QBoxLayout*>(p->layout())) box->setStretchFactor(w, 1);
    }
    return w;
}

QWidget* UI::header(QWidget* parent, const QString& text, const QString& subtitle) {
    // The title row must stay the first item of the stack, because header_action looks for it
    // there.
    QWidget* stack = vbox(parent, 4);
    QWidget* row = hbox(stack);
    add(row, lbl(text, 28, ACCENT));
    if (!subtitle.isEmpty()) {
        Label* s = lbl(subtitle, TINY, DIM);
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        add(row, expand(s), 1);
    } else {
        // The stretch takes the spare width, so the title stays left and a button added later
        // lands at the right end.
        static_cast<QBoxLayout*>(row->layout())->addStretch(1);
    }
    add(stack, new Rule);
    return stack;
}

Button* UI::header_action(QWidget* header, const QString& text, std::function<void()> action) {
    Button* b = btn(text, std::move(action), TINY, 44);
    // Finds the title row that header built; if the first item is no widget with a layout, the
    // button goes into the given widget itself.
    QLayoutItem* first = header->layout() ? header->layout()->itemAt(0) : nullptr;
    QWidget* row = first ? first->widget() : nullptr;
    if (row && row->layout()) {
        add(row, b);
        static_cast<QBoxLayout*>(row->layout())->setAlignment(b, Qt::AlignVCenter);
    } else {
        add(header, b);
    }
    return b;
}

// Finds the fewest rows that hold the widths. Four of 100 pixels with gaps of 10 need 430 in one
// row but 210 in two, so a width of 250 gives 2. The widths are in pixels, while spacing still
// goes through px.
int UI::rows_needed(const std::vector<int>& widths, int width, int spacing, bool grid) {
    const int n = static_cast<int>(widths.size());
    if (n == 0) return 0;
    const int sp = px(spacing);
    for (int rows = 1; rows < n; ++rows) {
        // Rounded up, so earlier rows are the fuller ones: 5 buttons on 2 rows stand 3 and 2.
        const int per = (n + rows - 1) / rows;
        bool fits = true;
        for (int r = 0; r < rows && fits; ++r) {
            int need = 0, widest = 0, count = 0;
            for (int i = r * per; i < std::min(n, (r + 1) * per); ++i, ++count) {
                need += widths[size_t(i)];
                widest = std::max(widest, widths[size_t(i)]);
            }
            // Columns of a grid are as wide as the widest button, and a short last row is measured
            // as if it were full.
            if (grid) need = widest * per;
            fits = need + sp * (std::max(count, grid ? per : count) - 1) <= width;
        }
        if (fits) return rows;
    }
    // One button to a row is the last resort, taken even when a button is wider than the room.
    return n;
}

int UI::button_rows(QWidget* parent, const std::vector<Button*>& buttons, int width, int spacing,
                    bool grid, int rows) {
    const int n = static_cast<int>(buttons.size());
    if (n == 0 || !parent) return 0;
    std::vector<int> widths;
    widths.reserve(buttons.size());
    for (Button* b : buttons) widths.push_back(b->sizeHint().width());
    // A count of 0 or less asks for the rows to be worked out; a given one is held between 1 and
    // the number of buttons.
    if (rows <= 0) rows = rows_needed(widths, width, spacing, grid);
    rows = std::clamp(rows, 1, n);
    const int per = (n + rows - 1) / rows;
    const int widest = *std::max_element(widths.begin(), widths.end());
    for (int r = 0; r * per < n; ++r) {
        QWidget* row = hbox(parent, spacing);
        auto* box = static_cast<QBoxLayout*>(row->layout());
        int count = 0;
        for (int i = r * per; i < std::min(n, (r + 1) * per); ++i, ++count) {
            Button* b = buttons[size_t(i)];
            // A button never gets less than its caption asks; spare width is shared out.
            b->setMinimumWidth(grid ? widest : widths[size_t(i)]);
            // Outside a grid the stretch is the button's own width, so captions of 100 and 300
            // pixels share the row as 1 to 3; a grid shares it evenly.
            add(row, expand(b), grid ? 1 : widths[size_t(i)]);
        }
        // In a grid a short last row keeps the columns of the rows above it.
        if (grid)
            for (; count < per; ++count) box->addStretch(1);
    }
    // The rows really made can be fewer than asked: 5 buttons on 4 rows go 2 to a row and fill
    // only 3.
    return (n + per - 1) / per;
}

StatBar* UI::stat_bar(double value, double cap, const QColor& colour, int height) {
    auto* b = new StatBar;
    b->set_bar_height(px(height));
    b->set_value(value);
    // A negative cap gives a bar without a ceiling.
    b->set_cap(cap);
    b->set_color(colour);
    b->setMinimumWidth(px(60));
    return b;
}
