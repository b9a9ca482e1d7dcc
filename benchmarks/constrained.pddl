; Movers walk from place to place along the links and see the places in sight of where they are, while hard
; constraints say where each may and must go.
(define (domain rounds)
  (:requirements :strips :typing :constraints)
  (:types place mover)
  (:predicates (link ?from ?to - place) (sight ?from ?to - place) (at ?m - mover ?p - place) (seen ?p - place))
  (:action go
    :parameters (?m - mover ?from ?to - place)
    :precondition (and (at ?m ?from) (link ?from ?to))
    :effect (and (not (at ?m ?from)) (at ?m ?to)))
  (:action look
    :parameters (?m - mover ?from ?to - place)
    :precondition (and (at ?m ?from) (sight ?from ?to))
    :effect (seen ?to)))
