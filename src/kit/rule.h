#pragma once
// The amber divider under headings: a fading dashed line with a solid stub at its left end.

#include <QWidget>

class Rule : public QWidget {
    Q_OBJECT
  public:
    explicit Rule(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent*) override;
};
