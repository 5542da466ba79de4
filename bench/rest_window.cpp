// The smallest OpenGL window a desktop character could be: a transparent, undecorated 150 x 170 window that is
// cleared and swapped 60 times a second. The rest bench runs it beside the program as the floor of a GL window.
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdlib>
#include <thread>

int main() {
  setenv("LP_NUM_THREADS", "0", 0);
  if (!glfwInit()) return 1;
  glfwWindowHint(GLFW_TRANSPARENT_FRAMEBUFFER, GLFW_TRUE);
  glfwWindowHint(GLFW_DECORATED, GLFW_FALSE);
  glfwWindowHint(GLFW_FLOATING, GLFW_TRUE);
  GLFWwindow* w = glfwCreateWindow(150, 170, "rest-window", nullptr, nullptr);
  if (!w) return 1;
  glfwMakeContextCurrent(w);
  glfwSwapInterval(0);
  using Clock = std::chrono::steady_clock;
  const auto frame = std::chrono::microseconds(1000000 / 60);
  auto next = Clock::now();
  while (!glfwWindowShouldClose(w)) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glfwSwapBuffers(w);
    next += frame;
    const double wait = std::chrono::duration<double>(next - Clock::now()).count();
    if (wait > 0) glfwWaitEventsTimeout(wait);
    else glfwPollEvents(), next = Clock::now();
  }
  glfwDestroyWindow(w);
  glfwTerminate();
  return 0;
}
