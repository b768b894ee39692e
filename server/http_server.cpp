/*
 * Accepts connections, takes each through reading, handling and answering its requests in turn,
 * and winds them down on a signal. The listener runs on an io context and thread of its own, while
 * the connections share another context and its threads. Shared joins the two: its mutex guards
 * the table of connections and the flags of the stop. After a stop, the last Connection destroyed,
 * or a deadline, stops both contexts; serve_http then joins the threads, calls finish and destroys
 * the connections' context.
 */
#include "server/http_server.h"

#include <array>
#include <csignal>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/beast.h"
#include "server/http_request.h"
#include "server/routes.h"

namespace server {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

class Connection;
struct Shared;
void stop_both(Shared& shared);

// What every connection shares: the settings, the handler, and the counts
// that bound the connections.
struct Shared {
  net::io_context& io;         // the connections'
  net::io_context& accepting;  // the listener's, the signals' and the deadline's
  const HttpSettings& settings;
  const RequestHandler& handler;
  // Guards the fields below it.
  std::mutex mutex;
  // Weak, so that the table keeps no connection alive; the plain pointer as key lets a destructor
  // find its own entry, when its weak pointer has already expired.
  std::unordered_map<Connection*, std::weak_ptr<Connection>> connections;
  // Open connections by address; an entry goes when its count falls to 0.
  std::unordered_map<std::string, size_t> by_address;
  bool stopping = false;
  bool io_ending = false;  // the io context is being destroyed: nothing to stop
};

// One client's connection, a cycle of read_request, on_read, the handler, send and after_answer,
// which reads again or drains. Nothing else owns it for long: each pending operation's handler
// holds a shared pointer to it, so a step that starts no further operation lets it be destroyed.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, Shared& shared, std::string address)
      : stream_(std::move(socket)), shared_(shared), address_(std::move(address)) {}

  // Takes the mutex, so the last shared pointer to a connection must never be dropped by code that
  // holds it.
  ~Connection() {
    const std::scoped_lock lock(shared_.mutex);
    shared_.connections.erase(this);
    if (--shared_.by_address[address_] == 0) shared_.by_address.erase(address_);
    if (shared_.stopping && !shared_.io_ending && shared_.connections.empty()) stop_both(shared_);
  }

  void start() { read_request(); }
  net::any_io_executor executor() { return stream_.get_executor(); }

  // The server stops: a connection waiting for its next request closes now;
  // one whose request is under way closes after its answer.
  void stop_if_idle() {
    // A request still arriving counts as idle too, since busy_ turns true only in on_read. Closing
    // ends the pending read.
    if (!busy_) {
      beast::error_code ignored;
      stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
      stream_.close();
    }
  }

 private:
  void read_request() {
    // Idle is set before the stop is looked up. stop_serving sets stopping before it posts
    // stop_if_idle, so a connection that was still busy for that call finds the flag here after
    // its answer.
    busy_ = false;
    {
      const std::scoped_lock lock(shared_.mutex);
      if (shared_.stopping) return stream_.close();
    }
    // A parser reads one message, so each request gets a new one. buffer_ stays, as it may already
    // hold the start of the next request.
    parser_.emplace();
    bound_parser(*parser_, shared_.settings);
    stream_.expires_after(shared_.settings.request_time);
    http::async_read(stream_, buffer_, *parser_,
                     beast::bind_front_handler(&Connection::on_read, shared_from_this()));
  }

  void on_read(beast::error_code error, size_t) {
    busy_ = true;
    if (error) {
      const int status = refusal_status(error);
      // Covers a client that left and a read that ran out of time: nobody is owed an answer.
      if (status == 0) return stream_.close();
      const char* reason = status == 413   ? "the request's body is too long"
                           : status == 431 ? "the request's header is too long"
                                           : "the request does not follow HTTP";
      return refuse(status, reason);
    }
    http::request<http::string_body>& asked = parser_->get();
    if (asked.version() != 10 && asked.version() != 11)
      return refuse(505, "only HTTP/1.0 and 1.1 are served");
    version_ = asked.version();
    keep_alive_ = asked.keep_alive();
    head_ = asked.method() == http::verb::head;
    // The handler may answer at once or later, from any thread; the post brings the answer back to
    // the connection's strand. The next read starts only after this answer is written, so requests
    // sent ahead wait and answers keep their order.
    shared_.handler(request_from(asked, address_), [self = shared_from_this()](Response response) {
      net::post(self->stream_.get_executor(), [self, response = std::move(response)]() mutable {
        self->send(std::move(response));
      });
    });
  }

  void refuse(int status, std::string_view reason) {
    // The failed request may have set neither field, and they may still hold the values of the
    // request before it. The connection closes afterwards, because where a next request would
    // start is not known.
    version_ = 11;
    head_ = false;
    Response response = error_response(status, reason);
    response.close = true;
    send(std::move(response));
  }

  bool keeps_alive(const Response& response) {
    const std::scoped_lock lock(shared_.mutex);
    return keep_alive_ && !response.close && !shared_.stopping;
  }

  template <class Body>
  void set_header(http::response<Body>& sent, const Response& response) {
    if (!response.content_type.empty()) sent.set(http::field::content_type, response.content_type);
    for (const auto& [name, value] : response.headers) sent.set(name, value);
  }

  void send(Response response) {
    if (response.pieces && !head_) return send_in_pieces(std::move(response));
    // Shared with the completion handler, because the write refers to the message until it is
    // done.
    auto sent = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(response.status), version_);
    set_header(*sent, response);
    sent->keep_alive(keeps_alive(response));
    if (head_) {
      // A HEAD request gets the length of response.body, but not its bytes.
      sent->content_length(response.body.size());
    } else {
      sent->body() = std::move(response.body);
      sent->prepare_payload();
    }
    stream_.expires_after(shared_.settings.request_time);
    http::async_write(stream_, *sent,
                      [self = shared_from_this(), sent](beast::error_code error, size_t) {
                        // The choice is read back from the message, so the connection does what
                        // its header told the client.
                        self->after_answer(error, sent->keep_alive());
                      });
  }

  void send_in_pieces(Response response) {
    auto sent = std::make_shared<http::response<http::empty_body>>(
        static_cast<http::status>(response.status), version_);
    set_header(*sent, response);
    sent->keep_alive(keeps_alive(response));
    sent->chunked(true);
    // The serializer refers to *sent; the handler below holds both until the header is written.
    auto serializer = std::make_shared<http::response_serializer<http::empty_body>>(*sent);
    stream_.expires_after(shared_.settings.request_time);
    http::async_write_header(
        stream_, *serializer,
        [self = shared_from_this(), sent, serializer, pieces = std::move(response.pieces)](
            beast::error_code error, size_t) mutable {
          if (error) return self->stream_.close();
          self->send_next_piece(std::move(pieces), sent->keep_alive());
        });
  }

  // Asks for a piece only once the one before it is written, so a slow client holds back the
  // source and one piece at a time is in memory. The time limit starts again with each piece: a
  // long answer may take longer than request_time in all.
  void send_next_piece(std::function<bool(std::string&)> pieces, bool keep_alive) {
    auto piece = std::make_shared<std::string>();
    bool more = false;
    try {
      more = pieces(*piece);
    } catch (const std::exception&) {
      // Ends the response without its last piece: the client sees it cut short.
      return stream_.close();
    }
    stream_.expires_after(shared_.settings.request_time);
    if (!more) {
      return net::async_write(
          stream_, http::make_chunk_last(),
          [self = shared_from_this(), keep_alive](beast::error_code error, size_t) {
            self->after_answer(error, keep_alive);
          });
    }
    // A piece announced with true needs at least one byte, since a chunk of size 0 marks the end
    // of a chunked body.
    net::async_write(stream_, http::make_chunk(net::buffer(*piece)),
                     [self = shared_from_this(), piece, pieces = std::move(pieces), keep_alive](
                         beast::error_code error, size_t) mutable {
                       if (error) return self->stream_.close();
                       self->send_next_piece(std::move(pieces), keep_alive);
                     });
  }

  void after_answer(beast::error_code error, bool keep_alive) {
    if (error) return stream_.close();
    if (!keep_alive) {
      beast::error_code ignored;
      // Closes only the sending side: the client sees the end of the answer while its own bytes
      // can still be read.
      stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
      return drain();
    }
    read_request();
  }

  // After the last answer, what the client still sends is read and dropped
  // until it closes its side (for at most 2 s and 1 MB): closing with unread
  // bytes would reset the connection, and the client could lose the answer.
  void drain() {
    // Checked before each read of at most 4096 bytes, so the total can reach 1,048,576 + 4096
    // bytes.
    if (drained_ > (1u << 20)) return stream_.close();
    stream_.expires_after(std::chrono::seconds(2));
    stream_.async_read_some(net::buffer(drain_buffer_),
                            [self = shared_from_this()](beast::error_code error, size_t read) {
                              if (error) return self->stream_.close();
                              self->drained_ += read;
                              self->drain();
                            });
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<HttpParser> parser_;
  Shared& shared_;
  const std::string address_;
  unsigned version_ = 11;
  bool keep_alive_ = false;
  bool head_ = false;
  std::atomic<bool> busy_ = false;
  std::array<char, 4096> drain_buffer_;
  size_t drained_ = 0;
};

// Makes every run() return even with work pending. Handlers that have not run stay in their
// context until it is destroyed.
void stop_both(Shared& shared) {
  shared.io.stop();
  shared.accepting.stop();
}

// Connections are accepted on a thread of their own, so that a burst of them
// is taken at once however busy the connections' threads are.
void accept_next(tcp::acceptor& acceptor, Shared& shared) {
  // Each socket gets a strand of its own on the connections' context, so one connection's handlers
  // never run at the same time. This handler itself runs on the listener's thread.
  acceptor.async_accept(net::make_strand(shared.io), [&acceptor, &shared](beast::error_code error,
                                                                          tcp::socket socket) {
    // Closing the acceptor aborts the pending accept, and the chain of accepts ends here.
    if (error == net::error::operation_aborted) return;
    if (!error) {
      beast::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      const tcp::endpoint peer = socket.remote_endpoint(ignored);
      std::string address = peer.address().to_string();
      // Declared outside the locked block, as start() and the destructor both take the mutex.
      std::shared_ptr<Connection> connection;
      {
        const std::scoped_lock lock(shared.mutex);
        // Adds an entry of 0 for a new address; if the connection is refused, the branch below
        // removes it again. With a bound of 512, the 513th connection from an address is refused.
        size_t& from_address = shared.by_address[address];
        if (shared.connections.size() < shared.settings.most_connections &&
            from_address < shared.settings.most_connections_an_address) {
          ++from_address;
          connection = std::make_shared<Connection>(std::move(socket), shared, address);
          shared.connections.emplace(connection.get(), connection);
        } else if (from_address == 0) {
          shared.by_address.erase(address);
        }
      }
      // A connection beyond the bounds is closed unanswered (its socket goes).
      if (connection) connection->start();
    }
    accept_next(acceptor, shared);
  });
}

void stop_serving(tcp::acceptor& acceptor, Shared& shared, net::steady_timer& deadline) {
  beast::error_code ignored;
  acceptor.close(ignored);
  // Filled under the lock but released after it, since dropping a last pointer runs a destructor
  // that locks.
  std::vector<std::shared_ptr<Connection>> open;
  {
    const std::scoped_lock lock(shared.mutex);
    shared.stopping = true;
    for (const auto& [pointer, connection] : shared.connections)
      if (std::shared_ptr<Connection> held = connection.lock()) open.push_back(held);
    // With no connection open, no destructor would come to stop the contexts.
    if (shared.connections.empty()) return stop_both(shared);
  }
  // Posted to each connection's strand, so that closing it does not run alongside its other
  // handlers.
  for (const std::shared_ptr<Connection>& connection : open)
    net::post(connection->executor(), [connection] { connection->stop_if_idle(); });
  deadline.expires_after(std::chrono::seconds(10));
  deadline.async_wait([&shared](beast::error_code error) {
    if (!error) stop_both(shared);
  });
}

}  // namespace

void serve_http(const HttpSettings& settings, const RequestHandler& handler,
                const std::function<void(const std::string& address)>& listening,
                const std::function<void()>& finish) {
  // Held by pointer so that it can be destroyed before Shared, which the connections in its
  // pending handlers still use in their destructors.
  auto io = std::make_unique<net::io_context>(settings.threads);
  net::io_context accepting(1);
  Shared shared{*io, accepting, settings, handler, {}, {}, {}, false, false};
  {
    tcp::acceptor acceptor(accepting);
    try {
      const tcp::endpoint endpoint(net::ip::make_address(settings.host), settings.port);
      acceptor.open(endpoint.protocol());
      acceptor.set_option(net::socket_base::reuse_address(true));
      acceptor.bind(endpoint);
      acceptor.listen(net::socket_base::max_listen_connections);
    } catch (const boost::system::system_error& failure) {
      throw std::runtime_error("cannot listen on " + settings.host + ":" +
                               std::to_string(settings.port) + ": " + failure.code().message());
    }
    // With port 0 the system picks the port, so the address to announce is read back from the
    // socket. IPv6 gets brackets, as in "[::1]:8090".
    const tcp::endpoint bound = acceptor.local_endpoint();
    const std::string host = bound.address().is_v6() ? "[" + bound.address().to_string() + "]"
                                                     : bound.address().to_string();
    net::steady_timer deadline(accepting);
    net::signal_set signals(accepting, SIGINT, SIGTERM);
    signals.async_wait([&](beast::error_code error, int) {
      if (!error) stop_serving(acceptor, shared, deadline);
    });
    accept_next(acceptor, shared);
    listening(host + ":" + std::to_string(bound.port()));
    // The connections' threads wait for work until the end, connections or none.
    auto keep_running = net::make_work_guard(*io);
    std::thread listener([&accepting] { accepting.run(); });
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread runs the context as well: 4 threads are 3 started
    // here and this one.
    for (int i = 1; i < settings.threads; ++i) threads.emplace_back([&io] { io->run(); });
    io->run();
    for (std::thread& thread : threads) thread.join();
    listener.join();
  }
  // Answers still on their way (after the deadline) are dropped with the
  // io context, once nothing more can be queued for it.
  finish();
  {
    const std::scoped_lock lock(shared.mutex);
    // Destroying the context destroys its pending handlers and with them the last connections, on
    // this thread. The flag keeps their destructors from stopping a context that is going away,
    // and the lock is released first because they take it.
    shared.io_ending = true;
  }
  io.reset();
}

}  // namespace server
