#pragma once

#include <string>

// Checks of the command line's values, made while it is parsed, so that a mistyped value
// costs no search and sends nothing. Each returns an empty text when the value is fine, or
// the value and the reason it is refused (CLI11's validator convention).
namespace tandrel::cli {

// A dotted IPv4 address: four decimal numbers 0 to 255.
std::string addressProblem(const std::string& text);
// A MAC address text as the devices list it: six two-digit hexadecimal numbers and colons.
std::string macProblem(const std::string& text);
// A regular file that this user may open for reading.
std::string readableFileProblem(const std::string& path);
// A file for the maintenance page: readable, with a path that fits the page's buffer.
std::string maintenanceFileProblem(const std::string& path);
// The same for an upgrade file: not empty, and a configuration backup no larger than the
// device check reads (upgradeFileRefusal).
std::string upgradeFileProblem(const std::string& path);
// The same for a configuration image to import or verify: 16184 bytes with the device's
// trailer (configImageRefusal).
std::string configImageProblem(const std::string& path);
// A default-parameter file: readable, and valid JSON (defaultsFileRefusal). An import text too
// long for one datagram is left to the run, which reports it on every row.
std::string defaultsImportFileProblem(const std::string& path);
std::string defaultsVerifyFileProblem(const std::string& path);
// A serial-number text: not empty (that would erase the serial numbers) and fitting the field.
std::string serialTextProblem(const std::string& text);

}  // namespace tandrel::cli
