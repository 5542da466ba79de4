#pragma once
// The pure decisions of website sign-in: hosts, the site test, the browser, and finding the login form.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeppik::vault {

std::optional<std::string> https_host_of(std::string_view address);
bool host_matches_domain(std::string_view login_host, std::string_view page_host);

// The browser to use, given the default https handler's id and a test for whether an id is installed.
std::optional<std::string> browser_bundle_ids(const std::optional<std::string>& default_handler,
                                              const std::function<bool(std::string_view)>& installed);
const std::vector<std::string_view>& supported_browsers();

struct FormElement {
  enum class Kind { TextField, Button } kind = Kind::Button;
  std::string label;  // lower case
  bool secure = false;
  std::string frame_address;  // the web area it sits in
};

struct LoginForm {
  std::optional<std::size_t> username;
  std::optional<std::size_t> password;
  std::optional<std::size_t> button;
};

std::vector<FormElement> keep_same_site_elements(std::string_view login_host, const std::vector<FormElement>& elements);
LoginForm find_sign_in_button(const std::vector<FormElement>& elements);
bool classify_button_label(const FormElement& element);

}  // namespace zeppik::vault
