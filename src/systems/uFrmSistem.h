#pragma once

#include <QWidget>

// Installed systems view.
class TfrmSistem : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmSistem(QWidget *parent = nullptr);
};
