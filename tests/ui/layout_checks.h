#pragma once
// Checks of a laid-out window that several window tests share.

#include <QRect>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

// Every pair of visible sibling widgets under root that overlap, and every visible widget that
// reaches outside its parent, as readable lines. Scrolling areas are looked at from the outside:
// their content is meant to run past the viewport.
inline std::string overlaps(QWidget* root) {
    QStringList out;
    std::function<void(QWidget*)> walk = [&](QWidget* parent) {
        std::vector<QWidget*> kids;
        for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && !w->isWindow() && w->width() > 0 && w->height() > 0)
                kids.push_back(w);
        for (std::size_t i = 0; i < kids.size(); ++i) {
            const QRect g = kids[i]->geometry();
            if (!QRect(QPoint(0, 0), parent->size()).contains(g))
                out << QStringLiteral("%1 %2 outside %3 %4")
                           .arg(kids[i]->objectName(),
                                QString::fromLatin1(kids[i]->metaObject()->className()))
                           .arg(parent->objectName(),
                                QString::fromLatin1(parent->metaObject()->className()));
            for (std::size_t j = i + 1; j < kids.size(); ++j)
                if (g.intersects(kids[j]->geometry()))
                    out << QStringLiteral("%1 %2 over %3 %4 in %5")
                               .arg(kids[i]->objectName(),
                                    QString::fromLatin1(kids[i]->metaObject()->className()),
                                    kids[j]->objectName(),
                                    QString::fromLatin1(kids[j]->metaObject()->className()),
                                    QString::fromLatin1(parent->metaObject()->className()));
        }
        for (QWidget* w : kids)
            if (!qobject_cast<QScrollArea*>(w)) walk(w);
    };
    walk(root);
    return out.join(QStringLiteral("; ")).toStdString();
}
