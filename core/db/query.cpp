#include "query.h"

#include "fb_internal.h"

#include <cstring>
#include <ibase.h>

using namespace Firebird;

namespace {

constexpr unsigned CharsetUtf8 = 4;

using fbi::Releaser;

// The longest text a VARCHAR parameter carries: its length travels in 16 bits.
constexpr qsizetype MaxParamTextBytes = 65535;
// The longest VARCHAR of UTF-8 text the engine declares (32765 bytes).
constexpr qsizetype MaxVarcharChars = 8191;

unsigned bytesPerChar(unsigned charset) {
    switch (charset) {
    case CharsetUtf8:
        return 4;
    case 3: // UNICODE_FSS
        return 3;
    default:
        return 1;
    }
}

// Characters of UTF-8 text up to its last non-blank: blanks past a column's length are cut by
// the engine without complaint, anything else past it is "string right truncation".
qsizetype charsBeforeTrailingBlanks(const QByteArray& utf8) {
    qsizetype end = utf8.size();
    while (end > 0 && utf8[end - 1] == ' ')
        --end;
    qsizetype chars = 0;
    for (qsizetype i = 0; i < end; ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80)
            ++chars;
    return chars;
}

QString typeName(unsigned type) {
    switch (type) {
    case SQL_ARRAY:
        return QStringLiteral("ARRAY");
    case SQL_QUAD:
        return QStringLiteral("QUAD");
    case 32752:
        return QStringLiteral("INT128");
    case 32754:
    case 32756:
        return QStringLiteral("WITH TIME ZONE");
    case 32760:
    case 32762:
        return QStringLiteral("DECFLOAT");
    default:
        return QStringLiteral("код %1").arg(type);
    }
}

bool isDecodable(unsigned type) {
    switch (type) {
    case SQL_VARYING:
    case SQL_TEXT:
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP:
    case SQL_BOOLEAN:
    case SQL_BLOB:
    case SQL_NULL:
        return true;
    default:
        return false;
    }
}

DbError unsupportedColumn(const QString& column, unsigned type) {
    return DbError(QStringLiteral("Поле '%1' имеет тип данных, который программа не читает (%2)")
                       .arg(column, typeName(type)));
}

QDate decodeDate(ISC_DATE d) {
    unsigned y = 0, m = 0, day = 0;
    fbi::util()->decodeDate(d, &y, &m, &day);
    return QDate(int(y), int(m), int(day));
}

QTime decodeTime(ISC_TIME t) {
    unsigned h = 0, m = 0, s = 0, frac = 0;
    fbi::util()->decodeTime(t, &h, &m, &s, &frac);
    return QTime(int(h), int(m), int(s), int(frac / 10));
}

ISC_DATE encodeDate(const QDate& d) {
    return fbi::util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
}

ISC_TIME encodeTime(const QTime& t) {
    return fbi::util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                   unsigned(t.msec()) * 10);
}

bool isExactNumeric(unsigned type) {
    return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64;
}

bool isText(unsigned type) {
    return type == SQL_VARYING || type == SQL_TEXT;
}

QByteArray readBlob(IAttachment* att, ITransaction* tx, ISC_QUAD id) {
    return fbi::call([&](ThrowStatusWrapper* st) {
        IBlob* blob = att->openBlob(st, tx, &id, 0, nullptr);
        QByteArray bytes;
        char buffer[32768];
        for (;;) {
            unsigned len = 0;
            const int rc = blob->getSegment(st, sizeof buffer, buffer, &len);
            if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                bytes.append(buffer, len);
            else
                break;
        }
        blob->close(st);
        return bytes;
    });
}

ISC_QUAD writeBlob(IAttachment* att, ITransaction* tx, const QByteArray& bytes) {
    return fbi::call([&](ThrowStatusWrapper* st) {
        ISC_QUAD id{};
        IBlob* blob = att->createBlob(st, tx, &id, 0, nullptr);
        constexpr qsizetype chunk = 32768;
        for (qsizetype off = 0; off < bytes.size(); off += chunk) {
            const qsizetype len = std::min(chunk, bytes.size() - off);
            blob->putSegment(st, unsigned(len), bytes.constData() + off);
        }
        blob->close(st);
        return id;
    });
}

} // namespace

// What decoding needs of an output column, read once per prepare instead of once per cell.
struct FieldDesc {
    QString name;
    unsigned type = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned length = 0;
    int scale = 0;
    int subType = 0;
};

// What the engine described of an input parameter.
struct ParamDesc {
    unsigned type = 0;
    unsigned length = 0;
    unsigned charset = 0;
    int scale = 0;
};

// The input message as last built: kept while every parameter is sent as it was then, so a
// statement run once per line of a long document builds its message's description once.
struct InputLayout {
    IMessageMetadata* meta = nullptr;
    std::vector<quint64> signature; // how each parameter is sent (SendingOf)
    std::vector<unsigned> types;
    std::vector<unsigned> offsets;
    std::vector<unsigned> nullOffsets;
    std::vector<int> scales;
    std::vector<unsigned char> buffer;

    void release() {
        if (meta)
            meta->release();
        meta = nullptr;
        signature.clear();
    }
};

struct Query::Impl {
    std::vector<FieldDesc> fields;
    std::vector<ParamDesc> params;
    IStatement* statement = nullptr;
    IResultSet* cursor = nullptr;
    IMessageMetadata* outMeta = nullptr;
    std::vector<unsigned char> outBuffer;
    InputLayout input;
    bool isSelect = false;
    Transaction* tx = nullptr; // the transaction the cursor runs in
    // A statement is prepared in the transaction it first runs in and reused while the text
    // stays the same.
    std::string preparedText;
    // The attachment the statement and its cursor belong to: after a lost connection or a
    // reconnect they are let go of without a word to the engine, and prepared anew.
    std::weak_ptr<const int> alive;

    ~Impl() { reset(); }

    void closeCursor() {
        if (!cursor)
            return;
        IResultSet* c = cursor;
        cursor = nullptr;
        if (alive.expired()) {
            c->release();
            return;
        }
        try {
            fbi::call([&](ThrowStatusWrapper* st) { c->close(st); });
        } catch (const DbError&) {
            // Its transaction already ended: the engine closed the cursor with it.
            c->release();
        }
    }

    void reset() {
        closeCursor();
        if (outMeta) {
            outMeta->release();
            outMeta = nullptr;
        }
        if (statement) {
            IStatement* s = statement;
            statement = nullptr;
            if (alive.expired()) {
                s->release();
            } else {
                try {
                    fbi::call([&](ThrowStatusWrapper* st) { s->free(st); });
                } catch (const DbError&) {
                    s->release();
                }
            }
        }
        input.release();
        preparedText.clear();
        fields.clear();
        params.clear();
    }
};

Query::Query(Database& db, const QString& sql) : db_(db), sql_(sql), impl_(new Impl) {}

Query::~Query() {
    close();
}

void Query::setSql(const QString& sql) {
    close();
    impl_->reset();
    sql_ = sql;
    parsed_.reset();
}

void Query::setParam(const QString& name, const Value& value) {
    // Set again and again in statements run once per line: found without upper-casing, at
    // once when named as the statement's text is parsed (upper-cased).
    for (auto& p : params_) {
        if (p.first == name) {
            p.second = value;
            return;
        }
    }
    for (auto& p : params_) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    params_.emplace_back(name.toUpper(), value);
}

void Query::setParams(const Params& params) {
    for (const auto& [name, value] : params)
        setParam(name, value);
}

void Query::clearParams() {
    // The names stay, so that setting them again finds their places.
    for (auto& p : params_)
        p.second = Value();
}

const NamedSql& Query::parsedSql() {
    if (!parsed_) {
        if (paramCheck_) {
            parsed_ = NamedSql::parse(sql_);
        } else {
            parsed_.emplace();
            parsed_->positional = sql_.toStdString();
        }
        slots_.clear();
        slotsFor_ = 0;
    }
    return *parsed_;
}

void Query::prepare(Transaction& tx, const std::string& text) {
    if (impl_->statement && impl_->preparedText == text && !impl_->alive.expired())
        return;
    impl_->reset();
    IAttachment* att = db_.attachment();
    impl_->statement = fbi::call([&](ThrowStatusWrapper* st) {
        return att->prepare(st, tx.handle(), 0, text.c_str(), SQL_DIALECT_V6,
                            IStatement::PREPARE_PREFETCH_METADATA);
    });
    impl_->preparedText = text;
    impl_->alive = db_.aliveToken();
    QStringList names;
    fbi::call([&](ThrowStatusWrapper* st) {
        const unsigned type = impl_->statement->getType(st);
        impl_->isSelect =
            type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
        impl_->outMeta = impl_->statement->getOutputMetadata(st);
        impl_->outBuffer.assign(impl_->outMeta->getMessageLength(st), 0);
        const unsigned count = impl_->outMeta->getCount(st);
        impl_->fields.resize(count);
        for (unsigned i = 0; i < count; ++i) {
            FieldDesc& f = impl_->fields[i];
            f.name = QString::fromUtf8(impl_->outMeta->getAlias(st, i));
            f.type = impl_->outMeta->getType(st, i);
            f.offset = impl_->outMeta->getOffset(st, i);
            f.nullOffset = impl_->outMeta->getNullOffset(st, i);
            f.length = impl_->outMeta->getLength(st, i);
            f.scale = impl_->outMeta->getScale(st, i);
            f.subType = impl_->outMeta->getSubType(st, i);
            names.append(f.name);
        }
        IMessageMetadata* in = impl_->statement->getInputMetadata(st);
        Releaser<IMessageMetadata> inRelease{in};
        impl_->params.resize(in->getCount(st));
        for (unsigned i = 0; i < impl_->params.size(); ++i)
            impl_->params[i] = {in->getType(st, i), in->getLength(st, i), in->getCharSet(st, i),
                                in->getScale(st, i)};
    });
    // A column the program cannot read fails here, before any row, whether or not it holds
    // values: not as an empty text in some rows.
    for (const FieldDesc& f : impl_->fields) {
        if (!isDecodable(f.type)) {
            const FieldDesc bad = f;
            impl_->reset();
            throw unsupportedColumn(bad.name, bad.type);
        }
    }
    columns_ = std::make_shared<const Columns>(names);
}

// The engine describes a text parameter compared with a column as that column's type, and a
// longer text fails with "string right truncation" before anything is compared, although a
// search for it should simply find nothing: no name equals or contains a text longer than the
// name. A read gets each such parameter cast to the text's own length (a text blob beyond the
// longest VARCHAR), so the engine compares in full: nothing in the column that is too short,
// while a wildcard pattern or another column of an OR still finds its rows. Writes keep the
// engine's refusal. Returns the text to prepare instead, or nothing when no text is too long.
std::string Query::widenedSql(const NamedSql& parsed,
                              const std::vector<const Value*>& values) const {
    if (!impl_->isSelect || parsed.markers.size() != impl_->params.size() ||
        values.size() != impl_->params.size())
        return {};
    std::string out = parsed.positional;
    bool widened = false;
    for (size_t i = impl_->params.size(); i-- > 0;) {
        const ParamDesc& p = impl_->params[i];
        if (values[i]->type() != Value::Type::Text || !isText(p.type))
            continue;
        const qsizetype room = qsizetype(p.length / bytesPerChar(p.charset));
        const qsizetype chars = charsBeforeTrailingBlanks(values[i]->toText().toUtf8());
        if (chars <= room)
            continue;
        const std::string cast =
            chars <= MaxVarcharChars
                ? "cast(? as varchar(" + std::to_string(chars) + ") character set UTF8)"
                : std::string("cast(? as blob sub_type text character set UTF8)");
        out.replace(parsed.markers[i], 1, cast);
        widened = true;
    }
    return widened ? out : std::string();
}

void Query::checkTransaction(const Transaction& tx) const {
    if (&tx.database() != &db_)
        throw DbError(QStringLiteral("Транзакция начата в другом подключении к базе данных: "
                                     "оператор выполняется только в транзакции своего "
                                     "подключения."));
    if (!tx.isActive())
        throw DbError(QStringLiteral("Транзакция не активна"));
    if (tx.isGone())
        throw fbi::goneError();
}

namespace {

// How a parameter travels, as one number: what it is sent as, then its scale or length. While
// the parameters of a statement travel the same way, its input message is not described anew.
enum class Sending : quint64 { Null, Text, Exact, Double, Date, Timestamp, Blob };

quint64 SendingOf(Sending how, qint64 detail = 0) {
    return (quint64(how) << 32) | quint32(detail);
}

// A text is sent in a length of at least its column's (up to this many bytes), so that texts
// of varying lengths for one column share one message description.
constexpr qsizetype KeptTextBytes = 1024;

// The input message: each parameter is sent in the type that carries its value without loss
// (text at least in its own length), and the engine converts to the type it described for the
// parameter. Decimals go to exact columns at the column's scale, rounded half away from zero
// as the database rounds a floating value.
void buildInput(InputLayout& layout, IStatement* statement, const std::vector<ParamDesc>& described,
                IAttachment* att, ITransaction* tx, const std::vector<const Value*>& values) {
    const size_t count = described.size();
    // Positions are matched with the values of the named parameters here: a "?" written into
    // the text, or a name the engine does not count, would read past them.
    if (count != values.size())
        throw DbError(QStringLiteral("Оператор ждёт значений параметров: %1, а в его тексте "
                                     "названо параметров: %2. Параметры задаются по имени "
                                     "(:Имя), не знаком \"?\".")
                          .arg(count)
                          .arg(values.size()));
    std::vector<QByteArray> texts(count);
    std::vector<quint64> signature(count);
    for (size_t i = 0; i < count; ++i) {
        const Value& v = *values[i];
        const ParamDesc& p = described[i];
        auto asText = [&](const QByteArray& utf8) {
            if (utf8.size() > MaxParamTextBytes)
                throw DbError(QStringLiteral("Текст слишком длинный: %1 байт, допустимо не "
                                             "более %2")
                                  .arg(utf8.size())
                                  .arg(MaxParamTextBytes));
            texts[i] = utf8;
            const qsizetype room =
                isText(p.type) ? std::min(qsizetype(p.length), KeptTextBytes) : qsizetype(0);
            signature[i] = SendingOf(Sending::Text, std::max({qsizetype(1), room, utf8.size()}));
        };
        switch (v.type()) {
        case Value::Type::Null:
            signature[i] = SendingOf(Sending::Null);
            break;
        case Value::Type::Text:
            if (p.type == SQL_BLOB) {
                texts[i] = v.toText().toUtf8();
                signature[i] = SendingOf(Sending::Blob);
                break;
            }
            asText(v.toText().toUtf8());
            break;
        case Value::Type::Decimal:
            if (isExactNumeric(p.type))
                signature[i] = SendingOf(Sending::Exact, p.scale);
            else if (p.type == SQL_FLOAT || p.type == SQL_DOUBLE || p.type == SQL_D_FLOAT)
                signature[i] = SendingOf(Sending::Double);
            else
                asText(QByteArray::fromStdString(v.toDecimal().toString('.')));
            break;
        case Value::Type::Integer:
            if (isText(p.type))
                asText(QByteArray::number(v.toInt()));
            else
                signature[i] = SendingOf(Sending::Exact, 0);
            break;
        case Value::Type::Date:
            signature[i] = SendingOf(p.type == SQL_TIMESTAMP ? Sending::Timestamp : Sending::Date);
            break;
        case Value::Type::DateTime:
            signature[i] = SendingOf(Sending::Timestamp);
            break;
        case Value::Type::Blob:
            signature[i] = SendingOf(Sending::Blob);
            break;
        }
    }
    fbi::call([&](ThrowStatusWrapper* st) {
        if (!layout.meta || layout.signature != signature) {
            layout.release();
            IMessageMetadata* declared = statement->getInputMetadata(st);
            Releaser<IMessageMetadata> declaredRelease{declared};
            IMetadataBuilder* builder = declared->getBuilder(st);
            Releaser<IMetadataBuilder> builderRelease{builder};
            for (unsigned i = 0; i < count; ++i) {
                const auto how = Sending(signature[i] >> 32);
                const auto detail = qint32(quint32(signature[i]));
                switch (how) {
                case Sending::Null:
                    break; // as described: only its NULL flag is set
                case Sending::Text:
                    builder->setType(st, i, SQL_VARYING);
                    builder->setLength(st, i, unsigned(detail));
                    builder->setCharSet(st, i, CharsetUtf8);
                    break;
                case Sending::Exact:
                    builder->setType(st, i, SQL_INT64);
                    builder->setLength(st, i, sizeof(ISC_INT64));
                    builder->setScale(st, i, detail);
                    break;
                case Sending::Double:
                    builder->setType(st, i, SQL_DOUBLE);
                    builder->setLength(st, i, sizeof(double));
                    break;
                case Sending::Date:
                    builder->setType(st, i, SQL_TYPE_DATE);
                    builder->setLength(st, i, sizeof(ISC_DATE));
                    break;
                case Sending::Timestamp:
                    builder->setType(st, i, SQL_TIMESTAMP);
                    builder->setLength(st, i, sizeof(ISC_TIMESTAMP));
                    break;
                case Sending::Blob:
                    builder->setType(st, i, SQL_BLOB);
                    builder->setLength(st, i, sizeof(ISC_QUAD));
                    break;
                }
            }
            layout.meta = builder->getMetadata(st);
            layout.buffer.assign(layout.meta->getMessageLength(st), 0);
            layout.types.resize(count);
            layout.offsets.resize(count);
            layout.nullOffsets.resize(count);
            layout.scales.resize(count);
            for (unsigned i = 0; i < count; ++i) {
                layout.types[i] = layout.meta->getType(st, i);
                layout.offsets[i] = layout.meta->getOffset(st, i);
                layout.nullOffsets[i] = layout.meta->getNullOffset(st, i);
                layout.scales[i] = layout.meta->getScale(st, i);
            }
            layout.signature = std::move(signature);
        }
        unsigned char* buf = layout.buffer.data();
        for (unsigned i = 0; i < count; ++i) {
            const Value& v = *values[i];
            auto* nullFlag = reinterpret_cast<short*>(buf + layout.nullOffsets[i]);
            unsigned char* data = buf + layout.offsets[i];
            if (v.isNull()) {
                *nullFlag = -1;
                continue;
            }
            *nullFlag = 0;
            switch (layout.types[i]) {
            case SQL_VARYING: {
                const QByteArray& t = texts[i];
                const auto len = static_cast<unsigned short>(t.size());
                std::memcpy(data, &len, sizeof len);
                std::memcpy(data + sizeof len, t.constData(), size_t(t.size()));
                break;
            }
            case SQL_INT64: {
                ISC_INT64 x = 0;
                try {
                    x = v.type() == Value::Type::Integer ? ISC_INT64(v.toInt())
                                                         : v.toDecimal().toScaled(layout.scales[i]);
                } catch (const DecimalOverflow&) {
                    // A number typed with too many digits: a refusal the window shows under its
                    // caption, not an exception no window expects.
                    throw DbError(QStringLiteral("Число %1 слишком велико для поля базы данных.")
                                      .arg(QString::fromStdString(v.toDecimal().toString(','))));
                }
                std::memcpy(data, &x, sizeof x);
                break;
            }
            case SQL_DOUBLE: {
                const double x = v.toDecimal().toDouble();
                std::memcpy(data, &x, sizeof x);
                break;
            }
            case SQL_TYPE_DATE: {
                const ISC_DATE x = encodeDate(v.toDate());
                std::memcpy(data, &x, sizeof x);
                break;
            }
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP x{encodeDate(dt.date()), encodeTime(dt.time())};
                std::memcpy(data, &x, sizeof x);
                break;
            }
            case SQL_BLOB: {
                const ISC_QUAD id =
                    writeBlob(att, tx, v.type() == Value::Type::Text ? texts[i] : v.toBlob());
                std::memcpy(data, &id, sizeof id);
                break;
            }
            default:
                throw DbError(QStringLiteral("Неподдерживаемый тип параметра"));
            }
        }
    });
}

// Text blobs are read at once in the transaction that fetched them (a blob made by the
// statement itself, such as list(), exists only there); pictures wait until asked for.
Value decodeField(const FieldDesc& f, const unsigned char* buf, Database& db, ITransaction* tx) {
    if (*reinterpret_cast<const short*>(buf + f.nullOffset))
        return {};
    const unsigned char* data = buf + f.offset;
    const int scale = f.scale;
    auto scaled = [&](std::int64_t x) {
        return scale == 0 ? Value(qint64(x)) : Value(Decimal::fromScaled(x, scale));
    };
    switch (f.type) {
    case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, data, sizeof len);
        return QString::fromUtf8(reinterpret_cast<const char*>(data + sizeof len), len);
    }
    case SQL_TEXT: {
        QString s = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(f.length));
        while (s.endsWith(' '))
            s.chop(1);
        return s;
    }
    case SQL_SHORT: {
        ISC_SHORT x;
        std::memcpy(&x, data, sizeof x);
        return scaled(x);
    }
    case SQL_LONG: {
        ISC_LONG x;
        std::memcpy(&x, data, sizeof x);
        return scaled(x);
    }
    case SQL_INT64: {
        ISC_INT64 x;
        std::memcpy(&x, data, sizeof x);
        return scaled(x);
    }
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, data, sizeof x);
        return Decimal::fromDouble(double(x));
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double x;
        std::memcpy(&x, data, sizeof x);
        return Decimal::fromDouble(x);
    }
    case SQL_TYPE_DATE: {
        ISC_DATE x;
        std::memcpy(&x, data, sizeof x);
        return decodeDate(x);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME x;
        std::memcpy(&x, data, sizeof x);
        return QDateTime(QDate(1900, 1, 1), decodeTime(x));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP x;
        std::memcpy(&x, data, sizeof x);
        return QDateTime(decodeDate(x.timestamp_date), decodeTime(x.timestamp_time));
    }
    case SQL_BOOLEAN:
        return qint64(*data ? 1 : 0);
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof id);
        const bool text = f.subType == 1;
        std::weak_ptr<const int> alive = db.aliveToken();
        Database* owner = &db;
        auto loader = [id, alive, owner]() {
            if (alive.expired())
                throw DbError(QStringLiteral("Нет соединения с базой данных"));
            Transaction tx(*owner, TxKind::Read);
            QByteArray bytes = readBlob(owner->attachment(), tx.handle(), id);
            tx.commit();
            return bytes;
        };
        if (text)
            return QString::fromUtf8(readBlob(db.attachment(), tx, id));
        return Value::lazyBlob(loader);
    }
    default:
        throw unsupportedColumn(f.name, f.type);
    }
}

} // namespace

std::vector<const Value*> Query::boundValues() {
    static const Value null;
    const std::vector<QString>& names = parsedSql().names;
    if (slots_.size() != names.size() || slotsFor_ != params_.size()) {
        slots_.assign(names.size(), -1);
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t j = 0; j < params_.size(); ++j)
                if (params_[j].first == names[i])
                    slots_[i] = int(j);
        slotsFor_ = params_.size();
    }
    std::vector<const Value*> values;
    values.reserve(names.size());
    for (const int slot : slots_)
        values.push_back(slot < 0 ? &null : &params_[size_t(slot)].second);
    return values;
}

Transaction* Query::startOn(Transaction* tx, std::unique_ptr<Transaction>& own, TxKind kind) {
    db_.assertOwnThread();
    close();
    if (tx) {
        checkTransaction(*tx);
        return tx;
    }
    own = std::make_unique<Transaction>(db_, kind);
    return own.get();
}

void Query::open(Transaction* tx) {
    tx = startOn(tx, ownTx_, TxKind::Read);
    try {
        const NamedSql& parsed = parsedSql();
        prepare(*tx, parsed.positional);
        const std::vector<const Value*> values = boundValues();
        const std::string widened = widenedSql(parsed, values);
        if (!widened.empty())
            prepare(*tx, widened);
        InputLayout& in = impl_->input;
        buildInput(in, impl_->statement, impl_->params, db_.attachment(), tx->handle(), values);
        impl_->cursor = fbi::call([&](ThrowStatusWrapper* st) {
            return impl_->statement->openCursor(st, tx->handle(), in.meta, in.buffer.data(),
                                                impl_->outMeta, 0);
        });
        impl_->tx = tx;
    } catch (const DbError& e) {
        db_.noteFailure(e, tx->aliveToken());
        ownTx_.reset();
        throw;
    } catch (...) {
        ownTx_.reset();
        throw;
    }
}

bool Query::next() {
    if (!impl_->cursor)
        return false;
    db_.assertOwnThread();
    if (impl_->alive.expired()) {
        // The attachment of this cursor was lost (by another command) since it opened.
        close();
        throw fbi::goneError();
    }
    try {
        const bool got = fbi::call([&](ThrowStatusWrapper* st) {
            return impl_->cursor->fetchNext(st, impl_->outBuffer.data()) == IStatus::RESULT_OK;
        });
        if (!got) {
            row_ = Row(columns_, {});
            return false;
        }
        decodeRow();
    } catch (const DbError& e) {
        db_.noteFailure(e, impl_->alive);
        if (impl_->alive.expired())
            close(); // nothing more will come over a lost attachment
        throw;
    }
    return true;
}

void Query::decodeRow() {
    std::vector<Value> values;
    values.reserve(impl_->fields.size());
    const unsigned char* buf = impl_->outBuffer.data();
    for (const FieldDesc& f : impl_->fields)
        values.push_back(decodeField(f, buf, db_, impl_->tx ? impl_->tx->handle() : nullptr));
    row_ = Row(columns_, std::move(values));
}

bool Query::isOpen() const {
    return impl_->cursor != nullptr;
}

void Query::close() {
    impl_->closeCursor();
    impl_->tx = nullptr;
    if (ownTx_) {
        // A read-only transaction: nothing to keep, and committing ends it cheaply.
        try {
            if (ownTx_->isActive())
                ownTx_->commit();
        } catch (const DbError&) {
        }
        ownTx_.reset();
    }
}

std::vector<Row> Query::fetchAll(Transaction* tx) {
    std::vector<Row> rows;
    open(tx);
    while (next())
        rows.push_back(row_);
    close();
    return rows;
}

std::optional<Row> Query::first(Transaction* tx) {
    open(tx);
    std::optional<Row> r;
    if (next())
        r = row_;
    close();
    return r;
}

QString Query::plan(Transaction* tx) {
    std::unique_ptr<Transaction> own;
    tx = startOn(tx, own, TxKind::Read);
    try {
        prepare(*tx, parsedSql().positional);
        return fbi::call([&](ThrowStatusWrapper* st) {
            const char* text = impl_->statement->getPlan(st, false);
            return QString::fromUtf8(text ? text : "").trimmed();
        });
    } catch (const DbError& e) {
        db_.noteFailure(e, tx->aliveToken());
        throw;
    }
}

void Query::execute(Transaction* tx) {
    std::unique_ptr<Transaction> own;
    tx = startOn(tx, own, TxKind::Write);
    try {
        prepare(*tx, parsedSql().positional);
        InputLayout& in = impl_->input;
        buildInput(in, impl_->statement, impl_->params, db_.attachment(), tx->handle(),
                   boundValues());
        fbi::call([&](ThrowStatusWrapper* st) {
            impl_->statement->execute(st, tx->handle(), in.meta, in.buffer.data(), impl_->outMeta,
                                      impl_->outBuffer.data());
            rowsAffected_ = int(impl_->statement->getAffectedRecords(st));
        });
        impl_->tx = tx;
        decodeRow(); // "returning" values and procedure outputs
        impl_->tx = nullptr;
        if (own)
            own->commit();
    } catch (const DbError& e) {
        impl_->tx = nullptr;
        db_.noteFailure(e, tx->aliveToken());
        throw;
    }
}
