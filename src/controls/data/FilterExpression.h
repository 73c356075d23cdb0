#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>
#include <stdexcept>

struct FilterOptions
{
    bool caseInsensitive = false;
    // Off: a text ending in '*' after '=' or '<>' means "starts with" (AD = 'Kam*').
    bool noPartialCompare = false;
};

class FilterError : public std::runtime_error
{
public:
    explicit FilterError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The filter of a data set over its loaded rows, e.g.
//   MUSTERI_AD LIKE '%kaya%' AND (IL = 'İzmir' OR BORC > 1250.50) AND TEL IS NOT NULL
// Parsed once into a tree with resolved column indices and prepared literals, so matches()
// costs no allocation for LIKE and '=' on text cells. A comparison with a null cell is
// false; "= null" and "<> null" mean IS NULL and IS NOT NULL.
class FilterExpression
{
public:
    // Matches every row.
    FilterExpression();

    // columnIndex maps a column name to its index in a row, -1 for an unknown column.
    // Throws FilterError naming the problem and its 1-based position. A blank text gives
    // the empty expression.
    static FilterExpression parse(const QString &text, const std::function<int(const QString &)> &columnIndex,
                                  FilterOptions options);

    bool isEmpty() const { return !m_program; }
    // row holds a cell for every column index the expression refers to.
    bool matches(const QVariant *row) const;
    // The column indices matches() reads, each once.
    std::vector<int> columns() const;

private:
    class Program;
    std::shared_ptr<const Program> m_program;
};
