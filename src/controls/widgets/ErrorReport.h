#pragma once

#include <QString>

#include <exception>
#include <functional>

class QWidget;

// The one way an error that escaped an action reaches the user: a Turkish first
// line, the server's own text kept apart as details. An aborted post says
// nothing here: whoever refused it has already told the user why.
class ErrorReport
{
public:
    ErrorReport() = delete;

    // What the user reads first, and what goes under "Ayrıntılar".
    static QString text(const std::exception &error);
    static QString details(const std::exception &error);
    // Whether the error is one the user must be told about at all.
    static bool isSilent(const std::exception &error);

    // Shows the error through the presenter (a message box until one is set).
    static void show(const std::exception &error, QWidget *parent = nullptr);
    // For use inside a catch block: shows whatever was thrown.
    static void showCurrent(QWidget *parent = nullptr);

    using Presenter = std::function<void(const std::exception &error, QWidget *parent)>;
    static void setPresenter(Presenter presenter);
    static void resetPresenter();
};
