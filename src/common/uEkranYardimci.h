#pragma once

#include "common/uOrtakIslemler.h"
#include "controls/widgets/Editors.h"

#include <QFormLayout>
#include <QPushButton>
#include <QStyle>
#include <QString>
#include <QVariant>
#include <QWidget>

// Small helpers the screens build their panels and statements with.

// "Blank" as the screens' checks mean it: nothing but spaces.
inline bool dolu(const QString &text)
{
    return !text.trimmed().isEmpty();
}

// The key chosen in a look-up, for a statement: its digits, or Null while nothing is chosen.
inline QString secilenAnahtar(const LookupComboBox *lookup)
{
    return SqlTamSayi(dolu(lookup->text()) ? lookup->editValue() : QVariant());
}

// A control with the object name the screens and tests know it by.
template <typename T> T *yeni(const char *name, QWidget *parent = nullptr)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The record panels' caption/editor form.
inline QFormLayout *formDuzeni(QWidget *parent)
{
    auto *form = new QFormLayout(parent);
    form->setContentsMargins(8, 6, 8, 6);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(4);
    return form;
}

// A panel's command button: a standard icon, and Enter in the panel never presses it.
inline QPushButton *dugme(QWidget *parent, const char *name, const QString &text, QStyle::StandardPixmap icon)
{
    auto *b = yeni<QPushButton>(name, parent);
    b->setText(text);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoDefault(false);
    return b;
}
