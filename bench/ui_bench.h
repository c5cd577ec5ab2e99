#pragma once
// What the window benchmarks share: letting Qt finish what it has queued, a shell that asks
// nothing of a window for a tab measured alone, the CPU a running event loop costs over a span
// of real time, as a share of one core, and the bare animated window that is the limit of a
// window's CPU figure.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "kit/panel.h"
#include "kit/row_button.h"
#include "kit/shell.h"
#include "kit/stat_bar.h"
#include "kit/ui.h"

// Posted events and discarded widgets, as at the end of a frame.
inline void drain_events() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The same, also letting queued work run (deferred rebuilds, layouts), a few rounds deep.
inline void drain() {
    for (int i = 0; i < 3; ++i) {
        drain_events();
        QCoreApplication::processEvents();
    }
}

// Nothing a tab would ask of a window is on the timed paths of a tab measured alone.
class QuietShell : public Shell {
  public:
    void pick(const QString&, const std::vector<PickOption>&, std::function<void(const QVariant&)>,
              const QString&) override {}
    QWidget* dialog(const QString&, const QString&, const std::vector<DialogButton>&) override {
        return nullptr;
    }
    void toast(const QString&) override {}
    QWidget* open_modal(const QString&) override { return nullptr; }
    void open_view(ModalView*) override {}
    void close_modal() override {}
    QWidget* modal() const override { return nullptr; }
    void open_map() override {}
    void open_space(const std::string&) override {}
};

// Runs the event loop for `ms` of real time and measures what the process spent meanwhile.
struct LoopCost {
    double real = 0.0;  // seconds
    double cpu = 0.0;   // seconds, user and system
    double percent_of_one_core() const { return real > 0.0 ? 100.0 * cpu / real : 0.0; }
};

inline LoopCost run_loop_for(int ms) {
    auto secs = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    rusage r0{}, r1{};
    getrusage(RUSAGE_SELF, &r0);
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    getrusage(RUSAGE_SELF, &r1);
    LoopCost c;
    c.real = double(wall.nsecsElapsed()) / 1e9;
    c.cpu = secs(r1.ru_utime) - secs(r0.ru_utime) + secs(r1.ru_stime) - secs(r0.ru_stime);
    return c;
}

// Counts the paints a widget gets and the pixels they cover.
struct PaintTally : QObject {
    int paints = 0;
    double pixels = 0.0;
    void reset() {
        paints = 0;
        pixels = 0.0;
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                pixels += double(r.width()) * r.height();
        }
        return false;
    }
};

// The limit of a window that animates: a bare window of the same size whose timer, as precise as
// the frame loop's, asks for `region` to be painted again every `interval_ms`, and whose paint is
// one copy of a picture made once; with `paint_every` above 1, on every so many ticks only (an
// animation at half the frame rate). An empty region keeps the timer alone, as a frame loop with
// nothing to draw.
class BareAnimation : public QWidget {
  public:
    BareAnimation(QSize window, QRect region, int interval_ms, int paint_every = 1)
        : interval_ms(interval_ms), paint_every(paint_every), _region(region) {
        resize(window);
        setAttribute(Qt::WA_OpaquePaintEvent);
        if (!region.isEmpty()) {
            _picture = QImage(region.size(), QImage::Format_ARGB32_Premultiplied);
            _picture.fill(QColor(0x10, 0x42, 0x4a));
            QPainter p(&_picture);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(0xe6, 0xbe, 0x45), 3));
            p.drawEllipse(_picture.rect().adjusted(20, 20, -20, -20));
        }
        _timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&_timer, &QTimer::timeout, this, [this] {
            if (!_region.isEmpty() && ticks % this->paint_every == 0) update(_region);
            ++ticks;
        });
        _timer.start(interval_ms);
    }
    const int interval_ms;
    const int paint_every;
    int ticks = 0;
    int paints = 0;
    double pixels = 0.0;
    bool animates() const { return !_region.isEmpty(); }
    void reset() {
        ticks = paints = 0;
        pixels = 0.0;
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        for (const QRect& r : e->region()) pixels += double(r.width()) * r.height();
        QPainter p(this);
        if (_first) {
            p.fillRect(rect(), QColor(0x05, 0x08, 0x12));
            _first = false;
        }
        if (!_picture.isNull()) p.drawImage(_region.topLeft(), _picture);
    }

  private:
    QRect _region;
    QImage _picture;
    QTimer _timer;
    bool _first = true;
};

// How long each side of a CPU figure is measured, in real milliseconds: five seconds unless
// FERROVANE_BENCH_SPAN_MS says otherwise.
inline int cpu_span_ms() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("FERROVANE_BENCH_SPAN_MS", &ok);
    return ok && ms > 0 ? ms : 5000;
}

// One CPU figure beside its limit, measured one after the other in the same process: the real
// window runs for a second of warm-up and then for the span, each inspected by `check_real` (with
// the seconds it ran and whether it was the warm-up; an error text aborts), is stopped by
// `stop_real`, and then the bare window that `make_limit` makes does the same with its own check.
// Counters: the two shares of one core and their ratio.
template <class CheckReal, class StopReal, class MakeLimit>
void cpu_beside_limit(benchmark::State& state, CheckReal check_real, StopReal stop_real,
                      MakeLimit make_limit) {
    const int span = cpu_span_ms();
    double real = 0.0, limit = 0.0;
    for (auto _ : state) {
        run_loop_for(1000);
        if (const std::string why = check_real(1.0, true); !why.empty()) {
            state.SkipWithError(why.c_str());
            return;
        }
        const LoopCost c = run_loop_for(span);
        if (const std::string why = check_real(c.real, false); !why.empty()) {
            state.SkipWithError(why.c_str());
            return;
        }
        real = c.percent_of_one_core();
        state.SetIterationTime(c.real);
    }
    stop_real();
    drain();
    auto bare = make_limit();
    bare->show();
    drain();
    bare->reset();
    run_loop_for(1000);
    // The limit does what it stands for: its timer at its rate, and its region painted on every
    // tick.
    if (bare->ticks < 900 / bare->interval_ms ||
        (bare->animates() && bare->paints < bare->ticks / bare->paint_every * 9 / 10)) {
        state.SkipWithError("the limit did not animate at its rate");
        return;
    }
    const LoopCost l = run_loop_for(span);
    limit = l.percent_of_one_core();
    state.counters["cpu_percent_of_one_core"] = real;
    state.counters["limit_percent_of_one_core"] = limit;
    state.counters["ratio"] = limit > 0.0 ? real / limit : 0.0;
}

// The longest pass of the event loop from `start` (a rebuild asked for) until everything it
// queued has run, in milliseconds: the longest the player waits for a frame.
template <class Start>
double longest_pass_ms(Start start) {
    QElapsedTimer t;
    t.start();
    start();
    drain_events();
    double longest = double(t.nsecsElapsed()) / 1e6;
    for (int i = 0; i < 12; ++i) {
        t.restart();
        QCoreApplication::processEvents();
        drain_events();
        longest = std::max(longest, double(t.nsecsElapsed()) / 1e6);
    }
    return longest;
}

// The rows a list shows on screen: its kit cards taller than a line, or its row buttons, that lie
// in the view.
template <class Row>
int rows_on_screen(QScrollArea* area, int min_height) {
    if (!area || !area->widget()) return 0;
    const QRect view(QPoint(0, area->verticalScrollBar()->value()), area->viewport()->size());
    int n = 0;
    for (Row* p : area->widget()->findChildren<Row*>()) {
        if (!p->isVisibleTo(area->widget()) || p->height() < min_height) continue;
        // Cards inside cards count once.
        if (p->parentWidget() && qobject_cast<Panel*>(p->parentWidget())) continue;
        if (QRect(p->mapTo(area->widget(), QPoint(0, 0)), p->size()).intersects(view)) ++n;
    }
    return n;
}
inline int cards_on_screen(QScrollArea* area) {
    return rows_on_screen<Panel>(area, UI::px(60));
}

// The limit of a long list's rebuild: plain cards of only the rows a screen shows, each a kit card
// with a title, `lines` lines of text, a gauge and `buttons` buttons in a row, in a scrolling list
// of the tab's size, built whole and laid out.
struct PlainCards {
    PlainCards(QSize size) {
        area = std::make_unique<QWidget>();
        area->resize(size);
        area->show();
        drain_events();
    }
    ~PlainCards() {
        area.reset();
        drain_events();
    }
    // Builds the list anew: `cards` cards, or with `lines` below 0 as many row buttons.
    void build(int cards, int lines, int buttons) {
        delete std::exchange(list, nullptr);
        list = new QWidget(area.get());
        list->setGeometry(area->rect());
        auto* l = new QVBoxLayout(list);
        l->setContentsMargins(0, 0, 0, 0);
        QWidget* inner = UI::scroll(list);
        for (int i = 0; i < cards && lines < 0; ++i)
            UI::add(inner, UI::row_btn(
                               QStringLiteral("Row %1  x%2   Q%3").arg(i).arg(i % 7).arg(40), [] {},
                               UI::SMALL, UI::TEAL));
        for (int i = 0; i < cards && lines >= 0; ++i) {
            Panel* card = UI::card(nullptr, UI::TEAL);
            UI::add(card, UI::lbl(QStringLiteral("Card %1").arg(i), UI::FONT, UI::TEAL));
            for (int l = 0; l < lines; ++l)
                UI::add(card, UI::lbl(QStringLiteral("Line %1 of card %2").arg(l).arg(i), UI::TINY,
                                      UI::DIM));
            UI::add(card, UI::stat_bar(0.5, -1, UI::TEAL, 14));
            QWidget* row = UI::hbox(card, 8);
            for (int b = 0; b < buttons; ++b)
                UI::expand(UI::add(
                    row, UI::btn(
                             QStringLiteral("Act %1").arg(b), [] {}, UI::TINY, UI::BUTTON_SLIM)));
            UI::add(inner, card);
        }
        list->show();
    }
    QScrollArea* scroll() const { return list ? list->findChild<QScrollArea*>() : nullptr; }
    std::unique_ptr<QWidget> area;
    QWidget* list = nullptr;
};
