; Agents walk between places and do the jobs waiting there, while the places open and close.
(define (domain workshop)
  (:requirements :strips :typing :durative-actions :timed-initial-literals)
  (:types agent place job)
  (:predicates (path ?from ?to - place) (at ?a - agent ?p - place) (waits ?j - job ?p - place)
               (open ?p - place) (done ?j - job))
  (:durative-action walk
    :parameters (?a - agent ?from ?to - place)
    :duration (= ?duration 3)
    :condition (and (at start (at ?a ?from)) (at start (path ?from ?to)))
    :effect (and (at start (not (at ?a ?from))) (at end (at ?a ?to))))
  (:durative-action work
    :parameters (?a - agent ?j - job ?p - place)
    :duration (= ?duration 2)
    :condition (and (over all (at ?a ?p)) (at start (waits ?j ?p)) (over all (open ?p)))
    :effect (and (at start (not (waits ?j ?p))) (at end (done ?j)))))
