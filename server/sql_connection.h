#pragma once
// One connection to either database, as the stores use it: every statement
// prepared once and run with its values as parameters ($1, $2, ...), its rows
// handed on one by one.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace server {

// One row of a result, as either database gives it.
class ResultRow {
 public:
  virtual ~ResultRow() = default;
  virtual bool is_null(int column) const = 0;
  virtual std::string text(int column) const = 0;
  virtual int64_t integer(int column) const = 0;
};

using SqlValue = std::variant<std::nullptr_t, int64_t, std::string_view>;
using EachRow = std::function<void(const ResultRow&)>;

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  // Runs `sql` with `values`; throws StoreUnavailable when it fails.
  virtual void run(std::string_view sql, std::span<const SqlValue> values,
                   const EachRow& each_row) = 0;
  // Whether the connection is gone for good (it is then made again).
  virtual bool broken() const = 0;

  void run(std::string_view sql, std::initializer_list<SqlValue> values = {},
           const EachRow& each_row = {}) {
    run(sql, std::span<const SqlValue>(values.begin(), values.size()), each_row);
  }
};

}  // namespace server
