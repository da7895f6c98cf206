#pragma once

// Reading HTTP/1.1 requests in the small local servers tests play services with.
#include <QByteArray>
#include <QHash>
#include <optional>

struct ZGHttpRequest
{
    QByteArray method;
    QByteArray target; // path and query as sent
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// Takes one complete request (headers and a Content-Length body) off the front of
// buffer; none, and the buffer untouched, while it is still incomplete.
std::optional<ZGHttpRequest> ZGTakeHttpRequest(QByteArray &buffer);
