#pragma once

#include "SqlConnection.h"

#include <QStringList>

#include <memory>

// A database attached before the program builds its windows. The attach itself runs
// at once; the statements given are then prepared (never run) on a thread of their
// own while the program goes on, so that what they need (table formats, collations)
// is loaded by the time the program uses them. The next SqlConnection::connect() with
// exactly the same settings waits for that thread and takes the attachment, or throws
// the error the attach ended with, instead of attaching a second time.
// One attach may be ahead at a time; one nobody took is detached when the object goes.
class AttachAhead
{
public:
    AttachAhead(const ConnectionParams &params, const QStringList &warmUpStatements);
    ~AttachAhead();
    AttachAhead(const AttachAhead &) = delete;
    AttachAhead &operator=(const AttachAhead &) = delete;

    // For SqlConnection::connect(): the attachment made ahead with `params`, the
    // caller owning it from now; 0 when there is none. Throws the SqlError the
    // attach ended with.
    static unsigned int claim(const ConnectionParams &params);

    // True while an attachment made ahead waits to be taken.
    static bool pending();

    struct State;

private:
    std::shared_ptr<State> d;
};
