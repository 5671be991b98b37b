#pragma once

#include <vector>

namespace eng {

struct BindingClass;

// The script face of the engine's HTTP client, the table eng.HttpClient:
//   eng.HttpClient.get(url, fn [, headers])
//   eng.HttpClient.post(url, body, fn [, headers])
// fn(status, body, error) runs on the main thread in a later frame; status
// is 0 when no answer came, error "" when the request succeeded (2xx).
// headers is a table {Name = value}. The client's limits apply.
const std::vector<const BindingClass*>& httpBindingClasses();

} // namespace eng
