/*
 * Gives the run's shared state its values at program start.
 */
#include "course/CourseRider.h"

bool CourseRider::crash = false;
bool CourseRider::crashed = false;
bool CourseRider::isControllable = true;
int CourseRider::score = 0;
