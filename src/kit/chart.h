#pragma once
// A chart of a few series over a row of bins (hours, days), drawn in the game's look: a bevelled
// trough with faint guide lines, each series as a line with a soft glow under it or as stacked
// bars, its legend as chips under the plot. Tapping a chip shows or hides its series; pressing or
// moving over the plot picks the bin under the pointer, marks it and reads out every shown
// series' value there. It knows nothing of what is counted: the caller hands it names, colours,
// numbers and the texts of the bins.
//
// Sparkline is the chart's small sibling: one series as a thin line, no axes, for a card's corner.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QPainter;

struct ChartSeries {
    QString name;
    QColor color;
    std::vector<double> values;
    bool shown = true;
};

class Chart : public QWidget {
    Q_OBJECT
  public:
    enum class Style { lines, bars };

    explicit Chart(QWidget* parent = nullptr);

    // Every series has one value per bin; shorter lists read as zeros at the end.
    void set_series(std::vector<ChartSeries> series);
    void set_style(Style style);
    // `labels` name each bin in the readout ("Day 12, 14:00"); `ticks` are the few written under
    // the axis, "" for a bin without one.
    void set_bins(const QStringList& labels, const QStringList& ticks);
    // How a value is written on the axis and in the readout; whole numbers by default.
    void set_format(std::function<QString(double)> format);

    const std::vector<ChartSeries>& series() const { return _series; }
    Style style() const { return _style; }
    int bins() const;
    // The bin under the pointer; -1 when none is picked.
    int picked() const { return _picked; }
    void pick(int bin);
    // The line read out for the picked bin: its label and each shown series' value; "" when no
    // bin is picked.
    QString readout() const;
    void set_shown(int series, bool shown);
    // Where a series' legend chip lies, in widget pixels (for a tap, and for the tests).
    QRectF legend_rect(int series) const;
    // The plot's area, in widget pixels.
    QRectF plot_rect() const;
    // The highest value the axis runs to (a round number above every shown value).
    double axis_top() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

  Q_SIGNALS:
    void toggled(int series, bool shown);
    void picked_changed(int bin);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

  private:
    // Lays the legend chips out in rows under the plot for a widget `w` pixels wide; returns the
    // legend's height.
    double _lay_legend(double w, std::vector<QRectF>* rects) const;
    // Keeps the name and description a screen reader finds in step with the series and the pick.
    void _describe();
    double _value(int series, int bin) const;
    int _bin_at(double x) const;
    void _paint_plot(QPainter& p, const QRectF& r) const;
    void _paint_legend(QPainter& p) const;
    // The lines of a line chart and the fills under them, as one still layer of the plot's size.
    const QImage& _lines_layer(QPainter& p, const QRectF& r) const;

    std::vector<ChartSeries> _series;
    Style _style = Style::lines;
    QStringList _labels;
    QStringList _ticks;
    std::function<QString(double)> _format;
    int _picked = -1;
    mutable QImage _layer;
    mutable QRectF _layer_rect;
};

class Sparkline : public QWidget {
    Q_OBJECT
  public:
    // `name` is what a screen reader calls it ("Units by the hour over the last day").
    explicit Sparkline(const QString& name, QWidget* parent = nullptr);
    void set_values(std::vector<double> values, const QColor& colour);
    const std::vector<double>& values() const { return _values; }
    QSize sizeHint() const override;

    // Draws the line into r: the shared drawing of Sparkline and of anything that paints one.
    static void draw(QPainter& p, const QRectF& r, const std::vector<double>& values,
                     const QColor& colour);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    std::vector<double> _values;
    QColor _colour;
};
