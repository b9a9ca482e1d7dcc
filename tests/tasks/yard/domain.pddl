; A crane carries boxes between the bays of sheds and wagons.
(define (domain yard)
  (:requirements :typing :adl :preferences)
  (:types crane load place spot - object shed wagon - place bay lane - spot box bay - load)
  (:predicates (empty ?b - bay) (inside ?x - load ?p - place) (idle ?c - crane) (holds ?c - crane ?x - box)
               (at ?c - crane ?s - spot) (on ?x - box ?b - bay) (joined ?s ?t - spot) (contact ?s ?t - spot))
  (:action raise
    :parameters (?c - crane ?x - box ?b - bay ?s - spot ?p - place)
    :precondition (and (at ?c ?s) (contact ?b ?s) (idle ?c) (on ?x ?b) (inside ?b ?p))
    :effect (and (not (on ?x ?b)) (empty ?b) (not (idle ?c)) (holds ?c ?x) (not (inside ?x ?p))))
  (:action lower
    :parameters (?c - crane ?x - box ?b - bay ?s - spot ?p - place)
    :precondition (and (at ?c ?s) (contact ?b ?s) (holds ?c ?x) (empty ?b) (inside ?b ?p))
    :effect (and (not (holds ?c ?x)) (idle ?c) (not (empty ?b)) (on ?x ?b) (inside ?x ?p)))
  (:action roll
    :parameters (?c - crane ?from ?to - bay)
    :precondition (and (at ?c ?from) (empty ?to) (contact ?from ?to))
    :effect (and (not (at ?c ?from)) (at ?c ?to) (not (empty ?to)) (empty ?from)))
  (:action leave
    :parameters (?c - crane ?from - bay ?to - lane)
    :precondition (and (at ?c ?from) (contact ?from ?to))
    :effect (and (not (at ?c ?from)) (at ?c ?to) (empty ?from)))
  (:action enter
    :parameters (?c - crane ?from - lane ?to - bay)
    :precondition (and (at ?c ?from) (contact ?to ?from) (empty ?to))
    :effect (and (not (at ?c ?from)) (at ?c ?to) (not (empty ?to)))))
