// A stream that writes to another stream and keeps a copy of what it wrote, for messages
// that go to the user as they come and into a result afterwards.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace dataset {

class CopiedStream : public std::ostream {
 public:
  explicit CopiedStream(std::ostream& target) : std::ostream(&buffer_), buffer_(target) {}
  const std::string& Copy() const { return buffer_.copy; }

 private:
  struct Buffer : std::streambuf {
    explicit Buffer(std::ostream& target) : target(target) {}
    int_type overflow(int_type c) override {
      if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
      target.put(traits_type::to_char_type(c));
      copy.push_back(traits_type::to_char_type(c));
      return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
      target.write(text, count);
      copy.append(text, static_cast<std::size_t>(count));
      return count;
    }
    int sync() override {
      target.flush();
      return 0;
    }
    std::ostream& target;
    std::string copy;
  };
  Buffer buffer_;
};

}  // namespace dataset
