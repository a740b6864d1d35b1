#include "jsonreply.h"

#include <QRegularExpression>

#include <string_view>
#include <unordered_map>
#include <vector>

namespace {
// Qt's parser keeps nesting to this depth; a deeper text is no reply.
constexpr size_t MAX_JSON_DEPTH = 1024;

// A key as the parser compares it: its escapes decoded.
QByteArray unescapedKey(std::string_view raw)
{
    QString key;
    for (size_t i = 0; i < raw.size();) {
        if (raw[i] != '\\' || i + 1 >= raw.size()) {
            size_t end = i + 1;
            while (end < raw.size() && raw[end] != '\\')
                ++end;
            key += QString::fromUtf8(raw.data() + i, int(end - i));
            i = end;
            continue;
        }
        const char e = raw[i + 1];
        i += 2;
        switch (e) {
        case 'b': key += QLatin1Char('\b'); break;
        case 'f': key += QLatin1Char('\f'); break;
        case 'n': key += QLatin1Char('\n'); break;
        case 'r': key += QLatin1Char('\r'); break;
        case 't': key += QLatin1Char('\t'); break;
        case 'u': {
            bool hex = false;
            const ushort unit = i + 4 <= raw.size() ? QByteArray(raw.data() + i, 4).toUShort(&hex, 16) : 0;
            if (hex) {
                key += QChar(unit);
                i += 4;
            } else {
                key += QLatin1Char('u');
            }
            break;
        }
        default: key += QLatin1Char(e); break;
        }
    }
    return key.toUtf8();
}

// Whether an object of the text repeats a key where one of the key's values is an object or an array: the parser
// drops the earlier value of a repeated key and, for those, never frees it. One pass over the text; a text that is
// no JSON is left to the parser to refuse.
bool repeatsContainerKey(const QByteArray &text)
{
    struct Level
    {
        bool object = false;
        bool expectKey = false;
        // Whether the key has had an object or array as a value.
        std::unordered_map<std::string_view, bool> keys;
    };
    std::vector<Level> levels;
    std::vector<QByteArray> decoded; // keys with escapes, decoded; the views point into them
    const char *p = text.constData();
    const size_t n = size_t(text.size());
    for (size_t i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '"') {
            const size_t start = ++i;
            bool escaped = false;
            for (; i < n && p[i] != '"'; ++i)
                if (p[i] == '\\') {
                    escaped = true;
                    ++i;
                }
            if (i >= n)
                return false;
            if (levels.empty() || !levels.back().object || !levels.back().expectKey)
                continue;
            Level &level = levels.back();
            level.expectKey = false;
            std::string_view key(p + start, i - start);
            if (escaped) {
                decoded.push_back(unescapedKey(key));
                key = std::string_view(decoded.back().constData(), size_t(decoded.back().size()));
            }
            size_t v = i + 1;
            while (v < n && (p[v] == ' ' || p[v] == '\t' || p[v] == '\n' || p[v] == '\r' || p[v] == ':'))
                ++v;
            const bool container = v < n && (p[v] == '{' || p[v] == '[');
            const auto found = level.keys.emplace(key, container);
            if (!found.second) {
                if (found.first->second || container)
                    return true;
            }
            continue;
        }
        switch (c) {
        case '{':
        case '[':
            if (levels.size() >= MAX_JSON_DEPTH)
                return true;
            levels.emplace_back();
            levels.back().object = c == '{';
            levels.back().expectKey = c == '{';
            break;
        case '}':
        case ']':
            if (!levels.empty())
                levels.pop_back();
            break;
        case ',':
            if (!levels.empty() && levels.back().object)
                levels.back().expectKey = true;
            break;
        default:
            break;
        }
    }
    return false;
}

// Parsed only when no object repeats such a key; *repeated tells that it did.
QJsonDocument checkedDocument(const QByteArray &text, QJsonParseError *error, bool *repeated)
{
    *repeated = repeatsContainerKey(text);
    if (*repeated) {
        error->error = QJsonParseError::IllegalValue;
        error->offset = 0;
        return QJsonDocument();
    }
    return QJsonDocument::fromJson(text, error);
}
}

QJsonDocument parseJsonDocument(const QByteArray &raw, bool *ok)
{
    // Some services pad the body after a NUL; what follows it is no reply.
    const int nul = raw.indexOf('\0');
    const QByteArray body = (nul < 0 ? raw : raw.left(nul)).trimmed();
    QJsonParseError error;
    bool repeated = false;
    QJsonDocument document = checkedDocument(body, &error, &repeated);
    if (error.error != QJsonParseError::NoError && !repeated && !body.startsWith('{')) {
        // "name(...)" with or without a final ";".
        static const QRegularExpression wrapper(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$.]*\\s*\\((.*)\\)\\s*;?$"),
                                                QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = wrapper.match(QString::fromUtf8(body));
        if (match.hasMatch())
            document = checkedDocument(match.captured(1).toUtf8(), &error, &repeated);
    }
    const bool parsed = error.error == QJsonParseError::NoError;
    if (ok)
        *ok = parsed;
    return parsed ? document : QJsonDocument();
}

QJsonObject parseJsonReply(const QByteArray &raw, bool *ok)
{
    bool parsed = false;
    const QJsonDocument document = parseJsonDocument(raw, &parsed);
    const bool isObject = parsed && document.isObject();
    if (ok)
        *ok = isObject;
    return isObject ? document.object() : QJsonObject();
}
